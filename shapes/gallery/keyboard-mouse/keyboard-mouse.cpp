           /**************************keyboard-mouse.cpp***************************/
        #define/**/C(c)/**/char*o=(char*)#c;c
       C(typedef signed char(w);w*t=(w*)"g-;18!d36!c+](]344_,!c24,;a+!c16+<^-   !c/6333!c"
       "%e#f#e#e#f)e#f%!c$^)_)`)_)`(^(^)`(^%!c$gsn(di%!c&b'b&b'a'b'a'h'!c$f#     ff#inl%!"
       "c$^)_)`)_)`)_)`/]%!c$^)_)_*_)`)_)`/]%!c$^)_)`)_)`(`)`.^%!c$f#dh#e#f#e  #l%!c%k#e$"
       "e#e#f#e#f%!c$^/_)`)_)`)_)_*]%!c$^-?]%_*_%]%_)^%!c#_1])`&b)_*_)_*]%!c$lqgw%]%!c%jsn"
       "o%         ]          %         !         c          $^(a(`)         `          (`"
       "(  `)`(`%]   %!c$^)_    )_*_)`)   _)`)_%]    %!c%])  _)_*_)  `)_)`)_    %]%!c$  hu"
       "m                                                    q$^%!c                     %g"
       "xkt      %!c$i      vjv%      !c$^.     `(a)_      /1_*]     %!c#_            /_)`"
       ")          _                    -                                               3_"
       "*  ]%!c$_-   a'a(a//    a'_$!c#   ]#mrgx$    !c#llfr   m#!d&fv    js%!h/8/9\0lm 4!"
       "d  q/0!ij/   ]$]/!hi   0b%!ej0_   &_$!r+]    (])^0!q   1^*^1!p    2]+^2!o3]+^3! o3"
       "]  +^3!n4]   +^3!n4]    +^4!n4]   +^4!n4]    +^4!n4    ^*^4!n4    ^*^4!n5_&_5!  n7"
       "b          7                    !         n          2         2                2!"
       "n-               7         2!         n         1          3         2          !n"
       ",  82!n4]0]0!n1]   .6!n222    !n-72!n   132!o0B    !o.D!p.   A!p5;!q   3;!r47!h h/"
       "9  !ii*9!dp1\0Drawn-with-its-own-source.";w d;w   (b)[3058   ];w O=0   ;extern  "C"
       {   int(puts)(const char*);    int(      fflush)   (void*);   }w*p;w(   v)[2468] =""
       "/                                                                           *** **"
       "**                                                                          *** **"
       "*  ******     ******    *keyboa    rd-mou    se.cpp    *******    ******    *** **"
       "*  *******   */#defi   ne/**/C(   c)/**/c    har*o=(   char*)#    c;cC(";   w*q =v;
       int (main)(   ){for(;   *q;)q++;   for(p=(    w*)o;*p   ;)*q++=    *p++;*q   =0; for
       (p                                                                           =q  =v;
       *p;                                                                              )if
       ((                                                                               *q=
       *p  ++)>32)*q-34    ||q==v     ||q[-1]   -34?q++:q--;d=__TIME__[7];*q   =41;if(d /57
       )   for(;*t++;);q   =b;for(    p=v;*t;   t++)if(*t<34){if(*t-32){if(O   ){p-=2;q [-1
       ]=   34;*p=34;O=     0;}*q     ++=10;     }}else{for(d=*t-(*t<92?34:     92);d   --
       ; )                                                                              if
       (                                                                                 *
        t<92                                                                         ){O
            ^=*p==34;*q++=*p++;}else*q++=32;}return(puts((char*)b)<0||fflush(0));})
