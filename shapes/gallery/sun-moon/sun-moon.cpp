                                 /****
                                 ****
                 sun-moon.cpp    *****            ***/
                #define         /**/C(c         )/*
                 */char*        o=(char        *)#c;c
                  C(typedef                  signed
                   char(w)                   ;w*t=(w
                    *)    "ggg'!eig&!ah.`'h&!    d"
     "d)e)e            %!bg)d)d(!ai+bh(!ch)dg)!f            f$`*-"
    "`$!a(h./h(     !`-a)/-a-!b,^*1.^,!d)^../^)!g%^     ///^%!af+-"
      "+.!cc)0*0  !ae'2(2!-_*/+/_-!-_+.,._-!)2]))])-_  -!`f,-,-!"
        "j*/+/!  `g/00!g&]///^%!d(_../^)!b+_+0.^,!`-a*  .,b-!a"
           "(h  ..i'!ak%_*-`$!ch)dg)!ee)ak*!ah(e(e)!dd)  e("
               "f)!bg%i$be(!fhg'!djg$\0ggg+!ii)0!ck../!"
              "ch+](](2!`h,..e#!i'1-!h(/,de%!f/1ff%!e/0b"
              "j)!d/0`i&-!c/0gg)!b/0hi%!a/0ii%!`/0!`/0!_"
"+5!_-3!_/1   !_)7!_(/,!_+-,!`//]$!`.](.!a-]*-!b)0-!c(2.h   l#!d*1.cl%"
"!e///i)!f(   2(3.!h//)6!i./)5!ag021!ch///!ei*0-!ii./!ggg   $\0Drawn-w"
"ith-its-own-source.";w d;w(b)[2009];w O=0;extern"C"{int(   puts)(const
              char*);int(fflush)(void*);}w*p;w(v)[1423]=
              "/********sun-moon.cpp********/#define/**/"
               "C(c)/**/char*o=(char*)#c;cC(";w*q=v;int(
           main )(){for(;*q;)q++;for(p=(w*)o;*p;)*q++=*  p++
        ;*q=0;   for(p=q=v;*p;)if((*q=*p++)>32)*q-34||  q==v||q
      [-1]-34?q   ++:q--;d=__TIME__[7];*q=41;if(d/57)  for(;*t++;
    );q=b;for(p     =v;*t;t++)if(*t<34){if(*t-32){      if(O){p-=2;
     // O is 1 when the row just drawn ended inside a string literal. Its last character gives way
     // to a closing quote, and p, set back by two, puts an opening quote before that character in
     // v, so the next row starts with the quote and the character displaced. This relies on the
     // row ending in source text, not in blanks.
     q[-1]=            34;*p=34;O=0;}*q++=10;}}             else{
                    // Codes 34 to 91 ask for 0 to 57 source characters, and those from 92 up for
                    // blanks: '+' is 43 and gives 9 characters, ']' is 93 and gives 1 blank.
                    for   (d=*t-(*t<92?34:92)    ;d
                   --;)if(                   *t<92){
                  // Flipping O at each quote works only while the source holds no escaped quote;
                  // the code writes the quote character as 34 for that reason to hold.
                  O^=*p==                    34;*q++=
                 *p++;}         else*q         ++=32;}
                // b is zeroed static storage, so the text ends where drawing stopped, and puts
                // adds the last newline. A failed write or flush makes the exit status 1.
                return(         puts((          char*)b
                 )<0             ||               fflush
                                 (0));
                                 })
