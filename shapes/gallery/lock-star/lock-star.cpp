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
                  "ll*!ij*,                  !hh..!gg"
                  "/1!di*8!                  bj-f*!bi"
                  "+k*!df,l                  ,!ai+bh("
                  "!cg+n+!n                  +n+!n+n+"
             "!n+n+!n+n+!i022!g143!f-94!e354!e/94!e+=4!e'1"
           "]0]4!e-]+50!e174!e-;4!e354!e/94!e+=4!e174!e-;4!e"
          "354!e/94!h022\0mm(!gr*!km,!in.!kl.!eq+!fo2!hm2!jj4"
         "!ij+-!ij3!ii'1!]+](]175!45.;!-<18!]35-;!`05*;!c.402!"
         "f+]0]+6!i222!k/21!n28!n.<!m///!m//0!l)70!k+51!k-41!j"
         "*1](2!i+.c)/!i3j3!h1p1!h.ii/!h+io-!j&iu%\0Drawn-with"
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
