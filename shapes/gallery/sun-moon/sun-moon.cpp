                                /****
                                *****
                portrait.cpp    *****           ****/
                #define        /**/C(c         )/*
                 */char*       o=(char       *)#c;c
                  C(typedef                 signed
                   char(      w);w*t=(w      *)"]"
      "             {    #&!]{#&!]k#-]_#&]f#    &             "
    "!]k#(]          c#(]d#$!]l#(]b#(]b#'!]m#*]l          #'!]n#"
    "&]a#*]a#&!    ]a#]h#]_#4]_#]h#!]_#(]e#<]e#(!]    _#,]_#@]_-"
      "!b+^E^+!  e'^G^'!kI!jK!jK!b'^M^'!-^M^-!8]0]4^  -!b'^M^'"
         "!jK!  jK!kI!e'^F_'!b+^E^+!`-`A`-!`)f=f)!b%g  #`5`"
               "#!o&c+b'!n)o(!m*b)c*!l(e)e(!l(f'g$\0]"
              "{#+!]t#7!]p#F!]m#*]#']#7!]j#A!]h#>]j##!"
              "]f#=]m##!]d#=]n#%!]c#<]k#/!]b#<]l#/!]a#"
      ";]s#  &!]`#<]t##!]`#;]u##!]_#;!]_#;!]^#<!_=!_=!_>  !_>!"
"`#]0],!`5]  ,!a@!aA!bBz#!cDt%!dGl)!e[!gW!iS!kO!nG!qC!u4  \0Drawn-wi"
"th-its-own-source.";w d;w(b)[1826];w O=0;extern"C"{int(  puts)(const
      char*  );int(fflush)(void*);}w*p;w(v)[1368]="/****  ****"
              "*portrait.cpp*********/#define/**/C(c)/"
              "**/char*o=(char*)#c;cC(";w*q=v;int(main)
               (){for(;*q;)q++;for(p=(w*)o;*p;)*q++=*p
         ++;*q  =0;for(p=q=v;*p;)if((*q=*p++)>32)*q-   34||q
      ==v||q[-1  ]-34?q++:q--;d=__TIME__[7];*q=41;if  (d/57)for
    (;*t++;);q=    b;for(p=v;*t;t++)if(*t<34){if(*    t-32){if(O)
    {p-=2;q          [-1]=34;*p=34;O=0;}*q++=10;          }}else{
      for           (    d=*t-(*t<92?34:92);    d
                   --;)       if(*t<92)      {O^=*
                  p==34;*                   q++=*p
                 ++;}else      *q++=32       ;}return
                (puts(         (char*)         b)<0||
                fflush          (0));           })
