                            /************
                         *****************
                        ********************
                      ******chicken-frog.cpp*
                     **************************
                    ****************************/
                     #define/**/C(c)/**/char*o=(char*)#c;c
                         // Prints its own source laid out in the outline of a picture. The macro C
                         // emits its argument as code and also keeps its spelling in o; main
                         // appends o to the head stored in v, squeezes out the blanks, rejoins
                         // split string literals and adds the closing parenthesis. The codes at t
                         // then deal that text out into b as runs of source characters and blanks,
                         // with '!' ending a row. When the seconds of the compile time end in 9,
                         // d/57 is 1 and t first moves past a NUL to the second picture.
                         C(typedef signed char(w);w*t
                         =(w*)"x/!u3!t6!r9!q<!p?!q3"
                         "6!u+](]-!u=!u;!t5!t3!s5"
                        "!r8!o>!mB!kG!d:;!"
                        "b5D!aB]0],!`5]1"
                       ";!_=D!_?B!_1O!`3M"
                      "!a8F!a8E!a9C!d79e*!c"
                   "*`&a:a'^$^&!n%h%i1\0|}+!ww"
                 "*^.!vv;!qz=!p{=!o|6!puG!nr+](]"
               "4!jrF!}Ic$!{K`'a$!x3=^0!t?A!q1P!nK]"
        "0]&!l;]<!i5C!f5C!c2E_$!a1a<a*!_/e8a,!^,iN!^(m7:"
      "!^'o-j-!^(n,m(!^+l+o%!^.h+q$!^-h+!^+h2!^%`#g5!q5!r/"
     "\0Drawn-with-its-own-source.";w d;w(b)[2165];w O=0;extern
    "C"{int(puts)(const char*);int(fflush)(void*);}w*p;w(v)[1241
   ]="/*******************************************************c"
   "hicken-frog.cpp********************************************"
   "***********/#define/**/C(c)/**/char*o=(char*)#c;cC(";w*q=v;
    int(main)(){for(;*q;)q++;for(p=(w*)o;*p;)*q++=*p++;*q=0;for(
     p=q=v;*p;)if((*q=*p++)>32)*q-34||q==v||q[-1]-34?q++:q--;d=
     __TIME__[7];*q=41;if(d/57)for(;*t++;);q=b;for(p=v;*t;t++)
     if(*t<34){if(*t-32){if(O){p-=2;q[-1]=34;*p=34;O=0;}*q++=
        10;}}else{for(d=*t-(*t<92?34:92);d--;)if(*t<         92){O^=*
       p==34;*q    ++=*     p++;}else*q++=32;}return     (puts  ((  char
                  *)b            )<0             ||fflush(0));})
