             /***countdown.cpp****/
    #define/**/C(c)/**/char*o=(char*)#c;c
   C(typedef signed char(w);w*t=(w*)"i8!`36!_+"
   "](]/0!_4>!_2A!_9<!_1b+5!_'s8!fs6!ko5!ft5!jp5"
   "!eu4!hq4!go6!i07!i*:!i+6!i22!i.8!i13]&!r,]4!k"
   "l-],!gs6!kp5!fv5!lp5!ht5!ir4!&dr6!*s9!3c01!5C!9"
   "=!1C!99!^38!g2      \0k8!b36!^+](]/0!].F!]:;!]-"
   "93!]                       6`+5!]-o9!])u7!]%im6!"
                                 "ev6!ir6!mn5!hs5!ln"
                                  "5!gs5!jn6!im6!jj7"
                                  "!ii7!t7!r7!o8!m0]"
                                  "&!k6!h']3!f5!d7!b"
                                  "7!_7!]+=4!]174!]"
                                 "-;4!].94!]/94!]+"
                              "=4!]154\0l8!c36!a+"
             "](]8!a.=!a47!a0;!a,?!a.c6!a$m6!hh"
             "6!hh6!hh6!hh6!hh6!hh6!hh6!hh6!"
             "hh6!t6!t6!t6!t6!t6!t6!t6!t6"
             "!t(]/!t#]4!t-])!t6!t6!t6!t6!b-"
             "<5!b365!b/:5!b+>5!b185!b-<5!b063"
             "\0Drawn-with-its-own-source.";w d;w(
                      b)[1914];w O=0;extern"C"{int(
                               puts)(const char*);int
                                  (fflush)(void*);}w*p
                                   ;w(v)[1277]="/***c"
                                    "ountdown.cpp****/"
                                    "#define/**/C(c)/*"
                                    "*/char*o=(char*)#"
                                   "c;cC(";w*q=v;int(
main                              )(){for(;*q;)q++;for
(p=(w*)o                       ;*p;)*q++=*p++;*q=0;for
(p=q=v;*p;)if((*q       =*p++)>32)*q-34||q==v||q[-1]-
34?q++:q--;*q=41;for(q[-214]=48+(d=(0+1)%3);d;)d-=!*
t++;q=b;for(p=v;*t;t++)if(*t<34){if(*t-32){if(O){p
-=2;q[-1]=34;*p=34;O=0;}*q++=10;}}else{for(d=*t-
(*t<92?34:92);d--;)if(*t<92){O^=*p==34;*q++=*p
  ++;}else*q++=32;}return(puts((char*)b)<
           0||fflush(0));})
