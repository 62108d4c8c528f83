                            /************
                         *****************
                        ********************
                      ******chicken-frog.cpp*
                     **************************
                    ****************************/
                     #define/**/C(c)/**/char*o=(char*)#c;c
                         C(typedef signed char(w);w*t
                         =(w*)"x/!u3!t6!r9!q<!p?!q3"
                         "6!u+](]-!u=!u;!t5!t3!s5"
                        "!r8!o>!mB!k+>!d:;"
                        "!b5D!a36]0]%!`<"
                       "]B!_=D!_?B!_1P!`3"
                      "M!a8G!a9E!a9D!d7:d*!"
                   "c*`%b8c(]#_&!n$i&h(^1\0|}+"
                 "!ww8!vv;!ry=!qz=!p{4!rsG!fz+]("
               "]4!nnF!}Ic$!{K`'a$!x5;^0!t=C!q?B!n."
        "D]0]#!l>]9!i5C!f5C!c3D_$!a1a<a)!_/e8a+!^-h1?!^("
      "m-D!^'o-j-!^)m,m(!^*m+o%!^-i+q$!^-h*!^,g2!^%`$f3!q8"
     "!r1_#\0Drawn-with-its-own-source.";w d;w(b)[2169];w O=0
    ;extern"C"{int(puts)(const char*);int(fflush)(void*);}w*p;w
   (v)[1246]="/************************************************"
   "*******chicken-frog.cpp************************************"
   "*******************/#define/**/C(c)/**/char*o=(char*)#c;cC("
    ;w*q=v;int(main)(){for(;*q;)q++;for(p=(w*)o;*p;)*q++=*p++;*q
     =0;for(p=q=v;*p;)if((*q=*p++)>32)*q-34||q==v||q[-1]-34?q++:
     q--;d=__TIME__[7];*q=41;if(d/57)for(;*t++;);q=b;for(p=v;*t
     ;t++)if(*t<34){if(*t-32){if(O){p-=2;q[-1]=34;*p=34;O=0;}*
        q++=10;}}else{for(d=*t-(*t<92?34:92);d--;)if(        *t<92){O
       ^=*p==34    ;*q      ++=*p++;}else*q++=32;}       return (   puts
                  ((             char            *)b)<0  ||fflush(0));})
