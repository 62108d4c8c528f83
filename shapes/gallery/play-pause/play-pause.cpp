                                  /****************
                           play-pause.cpp****************/
                       #define/**/C(c)/**/char*o=(char*)#c;c
                   // Prints its own source as one of two pictures, picked by the last digit of the
                   // compile time, by dealing the rebuilt text in v out into b as the codes at t
                   // direct. Printable codes end at 126, so one code gives at most 126-92=34
                   // blanks or 91-34=57 source characters, and a wider run takes several codes in
                   // a row. A row that ends inside a literal, as this one does, is closed with a
                   // quote and the next opened with another, so each such break adds two
                   // characters, which the picture and the size of b must have room for.
                   C(typedef signed char(w);w*t=(w*)"mm3!ij,7!cl."
                "./!ch+](],6!l254!j4ck3!h1gp1!g.iii.!e.fnk.!c-dtm-!b"
              ",mnn,!a-nnn,!`,n%                      lp,!_,o)hq,!^,dh"
            "-er+!^+di0jj+!                               ^+di3ii*!+fi*."
           "hh+!+gh,/di                                       +!+bm./o+!+"
         "cl)7l+!+dk/                                           3j+!+ej+5l+"
       "!+fi./o+!'                                                 ij-4k$](!*"
      "hh4ii(!^'                                                     ]&ci1gm*!"
     "^+cj0eo+!^                                                      ,ci-ds+!_"
    ",o*jn,!`,                  n'e                                    u,!a-l$is"
   ",!b,gtn,!                   c-esm-!                                 e.ilk-!g-"
  "iij.!h3jl                    0!j3hh1!l./                               _./!o+82"
  "!fi///!i                     j/3!hr/\0ggh(-                            !ij,7!cl"
  "../!ch+]                     (],6!l//)6!j++ck&                          /!h1gp1"
"!g.iii.!                       e.fnk.!c-hhbo-!b,iic                        p,!a-ijc"
"p,!`,fnh                       m,!_,jkeq,!^,k,g,l+!^+l                     ,g,l+!^+"
"l,g,`i*!                       +ee,g,bh+!+ai,g,cg+!+bh,g                   ,df+!+cg"
",g,ee+!+                       df,g-`i+!+ee,g,bh+!+ai,g,cg+                !+bh,g,d"
"f+!+7](g                       *]#ai+!^*m-f,m*!^+l+h,l+!^,k,g              ,l+!_,k+"
"i*j,!`,g                       mil-!a-ijcp,!b,iicp+!c-dtm-!                e.gnk-!g"
".iii.!h1                       jn1!j3hh2!l./_./!aj122!bm                   ...!ij-6"
"!gs)                           \0Drawn-with-its-own-source."               ;w d;w(b)
[3295];w                        O=0;extern"C"{int(                          puts)(
  const char                    *);int(fflush)(                            void*);}
  w*p;w(v)[                     2667]="/******                            ********"
  "**play-pa                    use.cpp****                               ********"
   "****/#def                   ine/**/C                                (c)/**/ch"
    "ar*o=(cha                  r*)#c                                  ;cC(";w*q=
     v;int(main)                ()                                    {for(;*q;)
      q++;for(p=                                                     (w*)o;*p;)
       *q++=*p++;*                                                 q=0;for(p=q
         =v;*p;)if((*                                            q=*p++)>32)
           *q-34||q==v                                        ||q[-1]-34?q
            ++:q--;d=__TIME__                              [7];*q=41;if(d
              /57)for(;*t++;);q                        =b;for(p=v;*t;t
                ++)if(*t<34){if(*t-32){if   (O){p-=2;q[-1]=34;*p=34;O
                   =0;}*q++=10;}}else{for(d=*t-(*t<92?34:92);d--;)
                       if(*t<92){O^=*p==34;*q++=*p++;}else*q++
                           =32;}return(puts((char*)b)<0||
                                  fflush(0));})
