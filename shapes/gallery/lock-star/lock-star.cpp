                                /*******
                           ******************
                        ************************
                      *******lock-star.cpp********
                     ******************************
                    ***********          *******/
                   #define/*               */C(c)/*
                  */char*o=(                char*)#c;c
                  C(typedef                  signed
                  char(w);w                  *t=(w*)""
                  "]{#)!]v#                  3!]s#9!]"
                  "q#=!]p#?                  !]o#,]e#"
                  ")!]n#*]j                  #)!]m#+]"
                  "k#+!]m#*                  ]m#'!]m#"
             "*]m#*!]m#*]m#*!]m#*]m#*!]m#*]m#*!]m#*]m#*!]h"
           "#O!]f#S!fV!eX!eX!eX!e6]0]4!e-]L!eX!eX!eX!eX!eX!e"
          "X!eX!eX!eX!hP\0]}#'!]|#)!]{#+!]z#-!]z#-!]y#*!]x#1!"
         "]x#1!]w#3!]v#5!]v#2!]u#5!]#*]#']#X!#Z3!#Z3!]#Z1!]_#Z"
         "+!]b#Z%!]e#*]#/]#>!]h#Q!]j#M!]m#G!]m#G!]l#H!]lJ!lL!k"
         "M!kN!j9]8!i7c6!i3j3!h1p1!h.v/!h+|-!j&~`%\0Drawn-with"
         "-its-own-source.";w d;w(b)[2001];w O=0;extern"C"{int(
         puts)(const char*);int(fflush)(void*);}w*p;w(v)[1316]=
         "/***************************************************"
         "*****lock-star.cpp**********************************"
         "**********************/#define/**/C(c)/**/char*o=(ch"
         "ar*)#c;cC(";w*q=v;int(main)(){for(;*q;)q++;for(p=(w*)
         o;*p;)*q++=*p++;*q=0;for(p=q=v;*p;)if((*q=*p++)>32)*q-
         34||q==v||q[-1]-34?q++:q--;d=__TIME__[7];*q=41;if(d/57
         )for(;*t++;);q=b;for(p=v;*t;t++)if(*t<34){if(*t-32){if
         (O){p-=2;q[-1]=34;*p=34;O=0;}*q++=10;}}else{for(d=*t-(
         *t<92?34:92);d--;)if(*t<92){O^=*p==34;*q++=*p++;}else*
            q++=32;}return(puts((char*)b)<0||fflush(0));})
