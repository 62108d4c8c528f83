                      /****
                      words.cpp
                      ****/
                      #define                       /*
                      */C(c)                        /*
                      */char                        *o=(char*)#c;c
                      C(typedef                     signed
                       char                         (w);w
                                                    *t=(w
                                                    *)"c"
                                                    "cd'"
"!aed    +!ccd         '!ae           d)cdd$!    aed(`hd$!aed(         bfd&,!a          ed+c    cc("
"!afd&  age'!bg       bgai'!        cfcfbh'!ded  ecg'!'`'e&`c)`      ()e)`b&`&!        (^)c(d  %*^("
"*b''d  (^'!(^)       c(c((^       '+a((c(^'!&.  b(b%,^(*a%,b(^     '!**b(b&+^))       `'+b()  !(-a"
"(a&,^(*_'-a'*!&      /a(a+^      %^))_*^(a&+!)  `(a(a)a$a'e(`)     `+^$!)a(`(`)_      f'e(a(  `*!("
"b(`(`(cc'd(b(`)      !(b(`(      `(bd'd(b(`)!(  b(`(`(ae'd(c'`    (!(c'`(`'`g'd(      c'`(!(c'`(`'"
"cd'd(c'`(!(c'`(`     'be'd(     c'`(!(c'`(`'af  'd(c'`(!(c'`(`   '`g'd(c'`(!(c'`(     `'cd'd(c'`(!"
"(b(`(`(bd'd(c'`(     !(b(`(     `(ae'd(b(  `(!  (b(`(`(`f'd(b(   `(!(b(`(  `)bc'd     (b(`(!)`',)*"
"`$a(d(    `$]&`(     !*^(b'     b)`%a+a     )^     )a)!)         ,a(a))    a&(`(,a    (!'.a'c'*  a"
",a(+a(     !**b(b    &+b*b)    ,_(!(^+             a(c')         b+b%*d     (!(^)c    (d%*c)d"
"*f'!(      ^(d(e+    f(d*f&    !'chaj              akf$!        (!(!(!      *!(!(!    '!*!(!"
"#\0k'      !i0!g3    !e+-!d    +](]'!              c..!c        ..!b./      !a//!`    /0fg(h"
"hh'!`      1`*di(    hhh(!`    .f'bk(              hhh(!        _.i%fg       (hhh(    !^.k$"
"di(hh       h'!^-    m#bk(h    hh(!^               ,iij(        hhh(!^       ,iij(    hhh(!"
"]-iij       (hhh(    !],ijj    (hhh(               !],ij        j(hhh'       !],ij    j(hhh"
"(!]+d       pj(ht    (!]+jj    j(fv(               !,gmj        (kq(!,       dpj(f    v(!,i"
"kj(kq       '!,fn    j(fv(!    ,cqj(               kq(!]        +jl12g       +8!,g    o.5g0"
"2!]+e       q,7g.    5!]+kk    *9g,6               !,hn/        4g11!]       +fp-6    g/4!,"
"kk*9g       ,6!^*    im03g*    9!],f               o.5g0        2!],ij       j(lp(    !^+ij"
"j(jr(      !]./ii    $]%nn&    !])]%i              ij)hs        )!^.hi       i(fv'    !^.l#"
"di(jr      (!^.k$    bk(nn(    !`-i%f              g(ht(        !_/f'd      i(lp'!    `1`+b"
"j(fv'      !`/0bk    (nn(!b    ./bk(l              p(!b.        /bk)jq      (!b./b    k(ht'"
"!d*1b      k(fv(!    d*1bk(    nn(!e)0             ck(lp        '!g4cl      &hii(!    i0hi'"
"hhi(!l    )\0Drawn-with-its-own-source."    ;w     d;w(b)        [5140]    ;w O=0;    extern
"C"{int(  puts)(      const      char*);    int     (fflush)(     void*);  }w*p;w(     v)[4170
]="/****words.cpp     ****/#     define/**/C(c)     /**/char*o    =(char*)#c;cC(";     w*q=v;
int(main)(){for(;     *q;)q       ++;for(p=(w*)     o;*p;)*q++     =*p++;*q=0;for(     p=q=v;
*p;)if((*q=*p++)      >32)*q      -34||q==v||q[      -1]-34?q      ++:q--;d=__TIME__   [7];*q
=41;if  (d/57)for     (;*t++       ;);q=b;for(p      =v;*t;t++      )if(*t<34){        if(*t-
32){if  (O){p-=       2;q[-1        ]=34;*p=34;       O=0;}*q        ++=10;}}          else{
// Each code at t becomes a count in d, which is free again once the seconds digit has picked the
// picture. '+' is 43, so 43-34=9 characters are copied from v; ']' is 93, so 93-92=1 blank is
// written. A count of zero does nothing, as d-- tests before it decrements. O flips at each quote
// copied, so at the end of a row it tells whether the break falls inside a string literal, which
// must then be closed and reopened. The codes must not put a gap inside a token here, though they
// may inside a literal.
for(d=  *t-(*t        <92?34         :92);d--;          )if(*t        <92){O^=          *p==
34;*q                                                                    ++
=*p++;
}else*
q++=32
;}return
(puts(
(char*
)b)<0
||fflush
(0));}
)
