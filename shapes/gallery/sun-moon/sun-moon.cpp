                                /****
                                *****
                portrait.cpp    *****           ****/
                #define        /**/C(c         )/*
                 */char*       o=(char       *)#c;c
                  C(typedef                 signed
                   char(      w);w*t=(w      *)"f"
      "             g    g'!dig'!ag.`'g'!dd)    d             "
    ")e%!bg          )c)c(!ai+ah(!ch'b+b'!b#i#`'          0`#i#!"
    "`)f/0f)!`-    `)/-`-!b+^*1.^+!e'^../^'!k///!j    /00!j/00!b"
      "'^+51^'!  -^001^-!(2]0]'/^-!b'^-31^'!j/00!j/0  0!k///!e"
         "'^..  ._'!b+^*1.^+!`-`.5`-!`)f/0f)!b%g#`).`  #!bi"
               "&c+b'!ee)aj(!ah*b)c*!l(e)e(!l(f'g$\0l"
              "l,!hi*0!bk../!n+](](2!k13!i/2k$!g+5n$!e"
              "/1bi&!d/0l0!c/0m0!b//hh'!a/0hi$!a//ii$!"
      "`//!  `//!_/0!_/0!_/0!_)7!_+5!`#]0],!`'0],!a02!a*  9!b/"
"5go#!c/7hh  %!d../l)!e/1)8!g164!i+93!k.41!n../!fg.7!hi4  \0Drawn-wi"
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
