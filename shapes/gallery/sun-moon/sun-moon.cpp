                                 /****
                                 ****
                 sun-moon.cpp    *****            ***/
                #define         /**/C(c         )/*
                 */char*        o=(char        *)#c;c
                  C(typedef                  signed
                   char(w)                   ;w*t=(w
                    *)    "ggg'!eig&!ah.`'h&!    d"
     "d)e)e            %!bg)d)d(!ai+bh(!ch)dg)!f            f$`*-"
    "`$!a(h'-+h     (!`-a)/-a-!b,^*1.^,!d)^'/+,^)!g     %^*-)/^%!a"
      "f+-+.!cc)  0*0!ae'2(2!-_*/+/_-!-_,.(3.!-_'+](/  ,^-!bd(1)"
        "1!`f,-  --!be*/*/!g%^).(/_%!d)^'/+,^(!b+_-..^  ,!`-a,"
           ",-  a-!a(h./h(!ci#a).`$!bi)ch)!df)ci*!`i)d*  c)"
               "!ce)e'g)!ah&h$\0ggg+!ii)0!ck../!cg+](]("
              "3!`h,.-e#!i'1,!h+5ee$!f/1bi&!e/0dg)!c/0`i"
              ")+!c//gh(!a/0hi%!a/0ii$!`/0!`/0!_/0!_/0!_"
"/0!_)7!_+5   !_).,!`//]$!`.]'.!a.]*,!a)0-!c(2-hl#!c...ck   &!e.//i)!f"
")7+5!h//)5   !i..(5!ag(2(2!cg//0!ei*0-!ii./!ggg)\0Drawn-with-its-own-"
"source.";w   d;w(b)[1915];w O=0;extern"C"{int(puts)(const  char*);int(
              fflush)(void*);}w*p;w(v)[1414]="/********s"
              "un-moon.cpp********/#define/**/C(c)/**/ch"
               "ar*o=(char*)#c;cC(";w*q=v;int(main)(){for
           (;*  q;)q++;for(p=(w*)o;*p;)*q++=*p++;*q=0;   for
        (p=q=v;  *p;)if((*q=*p++)>32)*q-34||q==v||q[-1  ]-34?q
      ++:q--;d=   __TIME__[7];*q=41;if(d/57)for(;*t++  ;);q=b;for
    (p=v;*t;t++     )if(*t<34){if(*t-32){if(O){p-=2     ;q[-1]=34;*
     p=34;O            =0;}*q++=10;}}else{for(d=            *t-(*t
                    <     92?34:92);d--;)if(*    t<
                   92){O^=                   *p==34;
                  *q++=*p                    ++;}else
                 *q++=32        ;}return       (puts((
                char*)b         )<0||           fflush(
                 0));            })
