  /*****     *****     ****      ****      ****      ****      *****     *****     *****     *****     *****    drop-flower.cpp      ****
***    ******     *****     *****     ****      ****      *****     *****     *****     ****      */
 #define    /**/C(c   )/**/     char*o    =(char    *)#c;c
// Prints its own source broken up by the many gaps of one of two pictures. main strips the text in
// v of blanks, so the gaps in the output come from the codes at t alone, including the one that
// must part typedef from signed. Inside literals a gap may fall anywhere, since a 32 in t is
// passed over and those in v are stripped; elsewhere it must fall between tokens. The macro takes
// one argument, so a comma in the code has to stay within parentheses or a literal. v must hold
// the head plus the stringized argument, blanks included, and b the larger picture.
C(    typedef   signed    char(w);   w*t=(w    *)"^(a     'a&b&     b&b&b     'a'a'     a'a'`     (+b&!     %`(a      'a'a      &b&b      'a'"
"a'a&b$!])`)_'a(`(`( !$`)_(`*_ (`(a'a'a  'a'a'a&b   &b&b&!    (0]+]*     ^*_(`    (a'`(`    (a'a'a     &b&b&     !**+]     +]*^      *_(`      (a'"
"a'a'a&b&b&b&!*.*.]*^*_(a 'a'a'a'a& b&b&b&!,  /.]*^*_(   a&b&b&    b&b&b&     b&b&!     ,,,,]     *^*_(     a&b&      b'a'      a&b&      b&b"
"&!'-+]+]*^*_(a'a&b&b&b&b&b&b&!,,,]+]*_) _(a'a&b'  a&b&b&b&   b&!(+]     +]+]*     _(`(a     &b&b&     b&b&b     &b&b      &!(0      ,]+]      *_("
"a'a&b&b'a&b&b&b&b&!(,+]*^*_(a&b&b& b&b&b&b&  b&b&!,,]   +]*^)`     (a&b      &b&b      &b&b      &b&b      &b&!      ']+]      *^*^      )`("
"a&b%dfch&dee&!(0]*^*_(a&b&b&b&b&b&b&b&b &b&!']*^  *^*_(a&b   &ejej&     b&b&      b&!,      ]*^*_     (a'a&     b&b&      b&`h      'a&b      &b&"
"b&!&^*_(`(a&b&ggggh&dee& !]*_(`(a& b&b&hhh&  b&b&b&b&   b&!%`(     a&b&a     lbla      lbl'      a&b&      !^(a      &b&b      &b&d      kdk"
"(_*_&b&b&b&!d&b&fhbmfi%`(a&bg e&!_&b&b& cjdjg&d'   `(a(`&b   &b&!al     blalb     lg(a      &`h&b     %!_&      b&bl      bmbm      %a(`      &b&"
"ce&b&!alblblbl g&b&b&ce& !_&b&blbm bm&_'b&b   &b&b&b    '!ehfh     fhfh      'b&b      &b&b      f&!_      &b&c      jdjd      jg&b      &b&"
"a&c'a'!cjcjdidj(bg&b&dd'!_&b& b&bmbmh&] &aj&ag'a   '!cjdj     cjdj%     a*_+      ^(d%      a'!_&     b&b&      b&dg      akf'      e+_*      _f&"
"b'!d&b%fhfhfi)+`-e&b'!^( a&b&b&b&  ehfh)-+b   &b'a'!     %`(a      &b&h      hbnh      (2cc      &b'!      ]*_(      a'a&      b&b&      b&b"
"&b&e'1-b'`(!%`&b(a& b&ehfhfhg 'a(`'!](  `*_(a'a    &b$d&b     &b&b      &c%b      (`'a      '`(!      ']*_      )_(a      &b&b      &hhh      &b("
"`&b& b'!,]*^*_ (a'a&b&b  &b&b(^+]  (b'a'`)    !&-]*_     )_(a      &b&                                     b&b&                          ii$"
"d'a&b&!(0]*^)`*_'a' a'a%eee'  a'a'`)!.   .^*_)_     (a'a      'a'a      &b&b      $d'a      'a'!      *-,^      *^*_      *^'a      &b)_      (`("
"`(a( `'`$\0/0  *60^+])*  `g//!(+]   *0!+](     ]*/+      /]*^                                              +_&a      'j./      !']+      ].."
"(5]+]*ij- `*!.200b  )*b&d%i*   !']..(     4j'j%     fg)!      +0+0      .a&a      'b(`                (j&!'     ]/0/      1de&      cd%d      p&!"
"//.  10`h&d&h   %h&!']    +](/]+     5`'a      &b&b                                                        %f%h                          &!]"
 "..(4_(+   ce'a%`    h&c'!'     ]+]+      ,],g      /ee&                                    eg%!      ](1)      1bg*      `&b&      b&ii      &c%"
"!'    ]+,]+]     +de,      hh%b                                                                                      i&!]+     ]../      cd0"
  "b&b(`     &b%e      e%!'      ](/]      +]0b                                              e*hh&!   ]+]///be   (^&b      &b*_      %ij%      !']"
        "+]+      ]+]&                                                                    .j(    c%cd'!     ]+],                          .,/"
   "b%^      &_%b      &g'f                                                      ff%!        ']+]+    ]+]*,j     &ij'!]    +]-.      -.b&      ^'e"
                                                                                                 "&b&`%     ajf%                !']+      ]+"
   "]*`      '`-h                                                                    'ii     %!]+]+    ]*j&      b(a&                `(a&      b&`"
                                                                                                  "h&!      ']+]      +]%c                h&c"
   "%a'      `%e%                                                                    !]+]   +]+_&      ag&b      (_'b      &b&b      %!']      +]+]"
                                                                                       "'ij%      c'a&      ah%!      ]+]+                ]-g"
   "%f%      `&b(                                                                            j&b&      ii&!      ']+]     +]*h       i&a&b     (!]+"
                                                                                     "]+]'-                 dd%b      (a&b                &b&b"
   "&!'      ]+]+      ])+i                                                          i'a% !]+]                   +]+]                *+hh(     a&b&"
                                                                                      "b'     ah%!']+]   +]+]'.dd&  a&b&bf        %b&     e%!)"
   "/]+      ]+--      ]$]#      k'b'                                                 hi%d%         !1]-])]++   `&b'k$ai             &a%d      'a%!"
        ",]'      0]'                                                                   .ii%b'a'c%a'`)_+    !']+]+]+])d         kdk&      a&`h"
  "'k%!]     +]+]      *^*i      jcp&      bf%]                                           %_&a(!']+]+]+hicoi'i&b%c'!]      +]*^      1iido     j&b&"
"b.    ]%!&^*     ^+])      hi&c                                                            qep%d%!]+]+]0ai&c%dkdk              %c&c      '!']"
 "+]+]*ck   h&ghbn     %i(!]     +]..      hl$d      'a&b      &b(!      ']+]      0gm&         \0Drawn-with-its-own-source.";w      d;w(b    )[6714
];w    O=0;      extern     "C"{      int(                                                                            puts)     (const    char*
 );int(    fflush)(   void*)     ;}w*p     ;w(v      )[        5879      ]="/      ****      ****       ***      ******    *****     *****    *****"
"**** ********   *******   drop-f     lowe      r.cp      p***                                    ****      ******    ****      ****      ****"
"********* ********  ********   */#def     ine/*     */C(      c)/*      */ch      ar*o      =(char  *)#c;cC(" ;w*q=v      ;int(     main)    (){for(
;*q;)q++;for(p= (w*)o;*p   ;)*q++=   *p++;*     q=0;      for(      p=q=      v;*p                          ;)        if((*     q=*p      ++)>
32)*q-34||q==v||q[-1 ]-34?q++  :q--;d=    __TIME__   [7];*     q=41;     if(d/     57)                           for(;     *t++;     );q=b    ;for(p=
v;*t;t++)if(*t<34){if(*t  -32){if(   O){p-=2   ;q[-1]     =34;*     p=34;     O=0;}     *q++      =10;      }}        else{     for(d     =*t-(
*t<92?34:92);d--;)if(*t<92){O  ^=*p==34  ;*q++=*p   ++;}else  *q++=     32;}      return(   puts((    char*)    b)<0||     fflush    (0));    })
