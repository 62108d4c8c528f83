         /**************************keyboard-mouse.cpp**************************/
       #define/**/C(c)/**/char*o=(char*)#c;c
       C(typedef signed char(w);w*t=(w*)"]d#Z1!]b#F!]b#*]#']#S]_#+!]b#Z,]_    #+!]b#Z:!"
       "]b$e$d$d$e#e)e#e%!c$^(`(`(`)_)](^)_)^$!c$~l(p%!c[:!c$~b#e#u%!c$])`    )_)_)_)_)"
       "_/^$!c$]*_)_)_)_)_)_/^$!c$^(`(`(`(`)_(a.^$!c$p#e#e#e#e#k%!c$k#~l#e%!c$]/_)_)`)_"
       ")         _)        _)        ^$         !         c$]/_)_         ?         ^$"
       "]  &_)^$!    c#_/_'    a(`'a(    `'a)^#!   c&i#~b# e#a%^$  !c$p#e#   e#{&]$!  c"
       "$                                                  ])`)_)                    _)"
       "_)_)_)_%^$!c$]*_)_)_)_)_)_)_%^$!c$])`(`)_)_)_)_)_%^#!c$z#e#e#v$!c$k#e#~b#e#!c2_"
       ")                                        _         )                         `="
       "_ '!c1`)_    )`=_)^$   !c$]/_)   _)`>^)^   $!c$~|#   e#]#!c$   ^#f'a(`(t(!d$  ~"
       "~ b$!f[,\0   ]|#2!]x   #+]`#3!   ]u#.]]#   ]]#.!]s   #/]b#$!   ]r#/^'_#!q+](  ]"
       ")  ^1!p1^    +]2!p1    ^+]2!o    2^+]3!    o2^+]3!   n3^+]4     !n3^+]4!n3^+  ]"
       "4                    !         n         3         ^         +               ]4"
       "!               n                                                  3         ^+"
       "] 4!n4^)^4!n5_%   _5!n6b7   !nQ!nQ!    nQ!n<]0   ]&!n;]5   !nQ!nQ!   nQ!nQ!n  Q"
       "! oO!oO!pM!qK!r   H!tE!v2   \0Drawn-with-its-own-source."  ;w d;w(   b)[2764  ];
       w   O=0;extern"C"   {int(     puts)(    const     char*)    ;int(     fflush)  (
       void             *                                        )         ;     }w*  p;
       w(                    v         )         [                               2054 ]=
       "/ *******    *******   *******   *****ke   yboard-   mouse.c   pp*****   ***  *"
       "* ********   *******   */#defi   ne/**/C   (c)/**/   char*o=   (char*)   #c;  c"
       "C (";w*q=    v;int(    main)()   {for(;*   q;)q++;   for(p=(   w*)o;*p   ;)*  q
       ++                              =         *         p                          ++
       ;*               q         =                                        0         ;
       for(p=q=v;*p;)if   ((*q=*p   ++)>32)    *q-34||q==v||q[-1]-34?q++:q   --;d=
       __TIME__[7];*q=    41;if(d   /57)for    (;*t++;);q=b;for(p=v;*t;t++   )if(*t<  34
       ){ if(*t-32){if(   O){p-=2   ;q[-1]=    34;*p=34;O=0;}*q++=10;}}else  {for(d=  *t
       -(                                                                  *         t <
       92  ?          34:92     );d--;    )if(*t                        <92){O
        ^=                                                                          *p
          ==34;*q++=*p++;}else*q++=32;}return(puts((char*)b)<0||fflush(0));})
