  /*****     *****     ****      ****      ****      ****      *****     *****     *****     *****     *****    drop-flower.cpp      ****
***    ******     *****     *****     ****      ****      *****     *****     *****     ****      */
 #define    /**/C(c   )/**/     char*o    =(char    *)#c;c
// The rest of the program is the single argument of C, which both keeps its text in o and emits it
// as code, so a comma outside quotes and parentheses would split the argument and break the build.
// The literal at t steers the printing in main: 33 ends a line, a space is skipped, values from 34
// to 91 copy that value less 34 characters of program text, and larger ones write the value less
// 92 spaces, so 44 copies 10 characters and 100 writes 8 spaces. When the last digit of __TIME__
// is 9, main first moves t past the first \0.
C(    typedef   signed    char(w);   w*t=(w    *)"^(a     'a&b&     b&b&b     'a'a'     a'a'`     (+b&!     %`(a      'a'a      &b&b      'a'"
"a'a&b$!])`)_'a(`(`( !$`)_(`*_ (`(a'a'a  'a'a'a&b   &b&b&!    (0]+]*     ^*_(`    (a'`(`    (a'a'a     &b&b&     !**+]     +]*^      *_(`      (a'"
"a'a'a&b&b&b&!*.*.]*^*_(a 'a'a'a'a& b&b&b&!)  ,)-]*^*_   (a&b&b    &b&b&b     &b&b&     !,,,,     ]*^*_     (a&b      &b'a      'a&b      &b&"
"b&!'-+]+]*^*_(a'a&b&b&b&b&b&b&!,,,]+]*_ )_(a'a&b  'a&b&b&b   &b&!(+     ]+]+]     *_(`(     a&b&b     &b&b&     b&b&      b&!(      0,]+      ]*_"
"(a'a&b&b'a&b&b&b&b&!(,+]*^*_(a&b&b &b&b&b&b  &b&b&!,,   ]+]*^)     `(a&      b&b&      b&b&      b&b&      b&b&      !']+      ]*^*      ^)`"
"(a&b%dfch&dee&!(0]*^*_(a&b&b&b&b&b&b&b& b&b&!']*  ^*^*_(a&   b&aiee     f&b&      b&b&      !,]*^     *_(a'     a&b&      b&b&      `h'a      &b&"
"b&b&!&^*_(`(a&b&dffebi&d ee&!]*_(` (a&b&b&h  hh&b&b&b   &b&b&!     %`(a&     b&al      blal      bl'a      &b&!      ^(a&      b&b&      b&d"
"kdk(_*_&b&b&b&!d&b&fhbmfi%a'a &bge&!_&b &b&cjdjg   &d'`(a(   `&b&b&     !albl     albl      g(a&`     h&b%      !_&b      &blb      mbm%      a(`"
"&b&ce&b&!alblb lblg&b&b& ce&!_&b&b lbmbm&_'   b&b&b&    b&b'!e     hfhf      hfh'      b&b&      b&bf      &!_&      b&dj      djdj      %c&"
"b&b&a&c'a'!alalbkbl(cf&b&`h'! _&b&b&fif ih&]'bh&   bf'a'!     albla     lbl%      a*_+      ^(d%a     '!_&      b&b&      b&ef      egf'      e+_"
"*ad&b'!d&b&djdjdj**`-e&b '!^(a&b&  b&b&cjdj   *,+b&b     'a'!      %`(a      &b&h      hbnh      ,.ae      &b'!      ]*_(      a'a&      b&b"
"&b&b&b&e+--b'`(!%`& b(a&b&cjd jdjg'a(`  '!](`*_    (a'a&b     $d&b      &b&b      &c%b      (`'a      '`(!      ']*_      )_(a      &b&b      &hh"
"h&b( `&b&b'!,] *^*_(a'a  &b&b&b&b  (^+](b'    a'`)!(     +]*_      )_(                                     a&b&                          b&b"
"&ahe$d'a&b&!,,]*^)` *_'a'a'a  %aie'a'a   '`)!..     ^*_)      _(a'      a'a'      a&b&      b$d'      a'a'      !+,,      ^*^*      _*^'      a&b"
")_(` (`(a(`'`  $\0/0*60  ^+])*`g/   /!(+]*     0!+]      (]*/                                              +/]*      ^+_&      a'j.      /!'"
"]+]..(5]+ ]*ij-`*!  .200b)*b   &d%i*!     ']..(     4j'j      %fg)      !+0+      0.a&                a'b(`     (j&!      ']/0      /1de      &cd"
"%dp  &!//.10`   h&d&h%    h&!']+     ](/]      +5`'                                                        a&b&                          b%f"
 "%h&!]..   (4_(+c    e'a%`h     &c'!      ']+]      +,],                                    g/ee      &eg%      !](1      )1bg      *`&b      &b&"
"ii    &c%!']     +,]+      ]+de                                                                                      ,hh%b     i&!]      +]."
  "./cd0     b&b(      `&b%      ee%!      '](/                                              ]+]0be   *hh&!]+]   ///b      e(^&      b&b*      _%i"
        "i&!      ']+]                                                                    +]+     ]&.j(     c%cd                          '!]"
   "+],      .,/b      %^&_                                                      %b&g        'fff%    !']+]+     ]+]*,j    &ij'      !]+]      -.-"
                                                                                                 ".b&^'     e&b&                `%aj      f%"
   "!']      +]+]                                                                    *`'     `-h'ii    %!]+      ]+]*                j&b(      a&`"
                                                                                                  "(a&      b&`h      &!']                +]+"
   "]%c      h&c%                                                                    a'`%   e%!]+      ]+]+      _&ag      &b(_      'b&b      &b%!"
                                                                                       "']+]      +]'i      j%c'      a&ah                %!]"
   "+]+      ]-g%                                                                  f%`       &b(j      &b&i      i&!'     ]+]+       ]*hi&     a&b("
                                                                                     "!]+]+                 ]'-d      d%b(                a&b&"
   "b&b      &!']      +]+]                                                          )+ii 'a%!]                  +]+]                +]*+h     h(a&"
                                                                                      "b&     b'ah%!']   +]+]+]'.d  d&a&b&        bf%     b&e%"
   "!)/      ,](3      .dd'      b$hl                                                 &c%!&         ^+]+])_)-   `'a'be&c             e&a&      c'a%"
        "!,]      *-]*                                                                  +ii%b'a'c%a'`)_+    !']+]+]+])b         mbm&      a&ce"
  "'be%!     ]+]+      ]+](      gmik      'k%]                                           %_'`'!']+]+]*iicoi'i&b%c'!]      +]+]      **iic     oj&b"
"&b    (,!']*     ^+])      hi&e                                                            ogn%d%!]+]+]0cg&c%dkdk              %c&c      '!']"
 "+]+]*ck   h&ghbn     %i(!]     +]..      jj$d      'a&b      &b(!      ']+]      0ik&         \0Drawn-with-its-own-source.";w      d;w(b    )[6714
];w    O=0;      extern     "C"{      int(                                                                            puts)     (const    char*
 );int(    fflush)(   void*)     ;}w*p     ;w(v      )[        5879      ]="/      ****      ****       ***      ******    *****     *****    *****"
"**** ********   *******   drop-f     lowe      r.cp      p***                                    ****      ******    ****      ****      ****"
"********* ********  ********   */#def     ine/*     */C(      c)/*      */ch      ar*o      =(char  *)#c;cC(" ;w*q=v      ;int(     main)    (){for(
;*q;)q++;for(p= (w*)o;*p   ;)*q++=   *p++;*     q=0;      for(      p=q=      v;*p                          ;)        if((*     q=*p      ++)>
32)*q-34||q==v||q[-1 ]-34?q++  :q--;d=    __TIME__   [7];*     q=41;     if(d/     57)                           for(;     *t++;     );q=b    ;for(p=
v;*t;t++)if(*t<34){if(*t  -32){if(   O){p-=2   ;q[-1]     =34;*     p=34;     O=0;}     *q++      =10;      }}        else{     for(d     =*t-(
*t<92?34:92);d--;)if(*t<92){O  ^=*p==34  ;*q++=*p   ++;}else  *q++=     32;}      return(   puts((    char*)    b)<0||     fflush    (0));    })
