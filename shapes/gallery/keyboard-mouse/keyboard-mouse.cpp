         /*******  ********  ****keyboard-mouse.cpp*****       ********  *******/
         #define   /**/C(c)  /**/char*o=(char*  )#c;c
         // Prints its own source as one of two pictures, the second when the compile time's last
         // digit is 9. Rows may be as short as this one: a code of 36 gives 36-34=2 source
         // characters, and a line break between tokens of a macro argument is harmless. The
         // #define is different, as a directive ends with its line, so its row must break exactly
         // after the final c. The words after the last \0 in t are never drawn, because drawing
         // stops at the NUL before them, but they are printed as part of the source.
         C(
          typedef   signed   char(w)   ;w*t=(w   *)"e*^    *^+++c   *^*!e)_*^*+"
         "^'!e$!f)_(_)_)_(`(_.!e(3(4^,/!e*1(4^(3!e*,^+++  ^(3!f#`#`(`(_#^%`(`(_#"
         "^$b#!f#a(_)_&^#^)_)_&^#^#b#!e*0-^++*-!e,.-^(.'  0!e$f'a'a#^#b&a'a#^$^&"
         "!g#a&a'a'`%^#`'a'  a(!f#a#^*^)_(b'1,!e#]&,]+,,  _,/!e*1(4^(3!e*^*^&/^*"
          "    ^    )0!iic    odn&!e   (  *^)    ^*^)-+    ^*!e(2   -  ^.      "
          "     ..!e*0   -^../!e   &,^*  *  _'/+^)!   b$hiboc   n#!c  $  h      "
         "hbncm$!e(3(3(3\0kl3!ij./!hi3!gh1  _$!bk0e(!dh+](d1!ef2e2!bh3e3!df3e3!m"
         "*,e3!m'/e(.!m)-e*,!m++e'/!m(.e)-  !m*,e4!m'0c(/!m.41!m021!m*81!m,61!m/"
         "/          /]'!m     +]+6]     '  !      m021     !m*81     !  m,  61!"
           "     m.41     !n/11     !n)71    !ef  /    00!dh     .//!b     k/9!g"
          "     g  /7!hh,7!  ii-3!hm   +.!eu(      \0Drawn-with-its-own-source.";
         w d;w(b)[2117];w O=0;extern"C"{int(puts)(const   char*);int(fflush)(void
         *);}w*p;w(v)[1475]="/*******************keyboar  d-mouse.cpp***********"
         "*******  **/#defi  ne/**/C(c)/**/cha  r*o=(cha  r*)#c;cC(";w*q=v;int(
                                                                              main
         )(){for(;*q;)q  ++;for(  p=(w*)o;  *p;)*q++=*p++;*q=0;for(p=q=  v;*p;)if
         ((*q=*p++)>32)*q-34||q==v||q[-1]-  34?q++:q--;d=__TIME__[7];*q=41;if(d/
         57)for(;*t++;);q=b;for(p=v;*t;t++  )if(*t<34){if(*t-32){if(O){p-=2;q[-1]
         =34;*p=34;O=0;  }*q++=10;}}else{   for(d=*t-(*t<92?34:92);d--;  )if(*t<
      92                                                                           )
       {O                                                                        ^=
         *p==34;*q++=*p++;}else*q++=32;}return(puts((char*)b)<0||fflush(0));})
