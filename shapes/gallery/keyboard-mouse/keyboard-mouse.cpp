          /******   *******   *******  ***keyboard-mouse.cpp     *******  *******
         **     ** *      *  *      *  *        */
           #define  /**/C(    c)/**/    char*o    =(char         *)#c;c
           // The macro turns its whole argument into the string o and then emits the same argument
           // as code, so the program carries its own text. The opening comment, the #define and
           // the closing parenthesis lie outside that argument, so v starts out holding the first
           // two and main appends the last.
           C(
         typedef   signed    char(w);  w*t=(w*)  "f)_)_)^ 7a)^)!e$a $]#b#^#b#^#d$"
         "!g)^(`(` (`(e(!g$! e)_(`*^*  ^*]+]0!e +]+]*^*]+ ]+]0!e+]+ ]*^*]+]+]0!e*"
         "^*^*^*^* ]*^0!e$!e 0^*^*]+]  *^*^*!e0 ^*]+]+]+] *^*!e0^*] +]+]+]*^*!e0^"
         "*^*]*^*  ^*^*!vvv  &!e+])8]  $]']+]0!  e+](]-^* ]+]*^+]&  !e+]+]*^*]+]+"
         ""
         "]+]&!f)^*^*^*  ^*^)^+]#  ^#!vvw$! e/_*^*]>^ *!e0^*]+  ]>^*!e0^  *]+]=_*"
         "!f/^*^+]=^*!t  |x$!c%qv t%!f-D9\0 z3!v;!t/] #]-!r-e(! p0](!o+]  (](^0!n"
         "1]*^1!n1]*^1!  m2]*^2!m 2]*^2!m2] *^2!m2]*^ 2!m2]*^2! m2^)^2!m  2^)^2!m"
         "3e3!m6_6!m0?!  m-B!m2]0  ],!m5]9! mM!mM!mM  !mM!mM!n  K!nK!oH!  pF!qD!s"
                                                                              "A!"
         "u>!x7!}( \0Drawn-with-its-own-source." ;w d;w(b )[2009];w O=0;extern"C"{
         int(puts) (const char*);int(  fflush)( void*);}w *p;w(v)[  1374]="/* ***"
         "******** ********* **keyboa  rd-mouse .cpp***** ********* ********* */#"
          "define  /**/C(c)  /**/char  *o=(char  *)#c;cC(  ";w*q=v  ;int(main )  (
                                                                               ){
         // Text from o goes in behind the head in v before the spaces are dropped, so v must have
         // room for both unsqueezed. A quote right after a kept quote steps q back, which rejoins
         // literals split across rows. A build second ending in 9 (57/57 = 1) moves t past its
         // first zero byte.
         for(;*q;)q++;   for(p=(w  *)o;*p;) *q++=*p++;*q=0;for(p=q=v;*p;  )if((*q=
         *p++)>32)*q-34  ||q==v|| q[-1]-34? q++:q--;d=__TIME__[7];*q=41;  if(d/57)
         for(;*t++;);q=  b;for(p= v;*t;t++) if(*t<34){if(*t-32){if(O){p   -=2;q[-1
          ]=34;*p=34;O=  0;}*q++=  10;}}else {for(d=*t-(*t<92?34:92);d--  ;)if(*t<
                                                                                    92
       ){O                                                                       ^=*
          p==34;*q++=*p++;}else*q++=32;}return(puts((char*)b)<0||fflush(0));})
