                      /*****
                      ****
                      ***words.cpp****
                      ******                        ****/
                      #define                       /*
                      */C(c)                        /*
                      */char                        *o=(char*)#c;c
                       C(                           typedef
                                                    signed
                                                    char(
                                                    w);w*
t=(w*    )"ccd         (!ae           d&!ccd*    *!aed(ced'!ae         d)cdd$!          aed(    bfd"
"$!aed(ddd&,!af       d$bhe)        !dhehg(!bjc  jg'!ffgfg'!'`'      e&g)`()e)f        &`&!(+  c(d-"
"^&,b,d(^'!)*c(       c((^'+       a((c&+!(,b(b  '*^&,a'*b%,!&.     b(b&+^))`'+b       ()!),a(a&,^("
"*_(,a'*!'.a(a))      ^'+_&.      a&+!)`(a(a)a$  a'e(`)`+^$!)a(     `(`)_f'e(a(`*      !(b(`(`(cc'd"
"(b(`)!(b(`(`(bd      'd(b(`      )!(b(`(`(ae'd  (c'`(!(c'`(`'`    g'd(c'`(!(c'`(      `'cd'd(c'`(!"
"(c'`(`'be'd(c'`(     !(c'`(     `'af'd(c'`(!(c  '`(`'`g'd(c'`(   !(c'`(`'cd'd(c'`     (!(b(`(`(bd'"
"d(c'`(!(b(`(`(ae     'd(b(`     (!(b(`(`(`f'd(  b(`(!(b(`(`)bc   'd&d(,!&/a(a(b$a     &f(`)`(!(`)a"
"&c*_&`    ,`)^)a     (!'.a(     a'+a,`&     .a     (!*+a         (b%,a,    a&-a(!(    ,b(b((c+a  )"
")b+!(+     c(c')b    +b')c'    !',c(d-             c*c,d         (!(^(d     (e+f(d    *f&!'dg"
"ajakf      $!(!(!    (!*!(!    (!'!*!              (!#\0        k+!i3!      g-!e3!    d)/!c+"
"](])!      b./!b.    /!a//!    `/0fg(              hhh(!        `1`*di      (hhh(!    _/f'bk"
"(hhh(      !_.i%f    g(hhh(    !^.k$d              i(hhh        (!^-m#       bk(hh    h(!^,"
"iij(h       hh(!]    -iij(h    hh(!]               -iij(        hhh(!]       ,ijj(    hhh(!"
"],ijj       (hhh(    !],ijj    (hhh(               !]+dp        j(hhh(       !,ikj    (hhh("
"!,fnj       (hhh(    !,cqj(    hhh(!               ,hlj(        hhh(!,       eoj(h    hh(!,"
"jjj(h       t(!,h    n/4g12    !,eq,               7g.5!        ,jl12g       +8!,g    o.5g0"
"3!,dr       +8g-6    !,im03    g*9!,               fp-6g        /4!]+d       r+8g-    6!],i"
"l12g+       8!],i    jj(gu(    !]*6d               k$]%k        q&!])]       %iij)    mn)!]"
".iii(      mo'!^*    cqj(kq    (!^-m#              cj(ew        (!^.k$       al(is    (!_.i"
"%eh(m      o(!_/f    'cj(gu    '!`1`+              ak(kq        (!`/0a      l(is(!    a//al"
"(gu(!      b..bl(    ew(!b.    /al(mo              (!c..        al(kq(      !d)2al    'hhi("
"!e(0b      m(gu'!    g4bm&h    ii(!i0h             i'hhi        (!k)        \0Drawn-with-it"
"s-own-source.";w     d;w(b)     [5146]      ;w     O=0;          extern    "C"{int    (puts)
(const    char*);     int(       fflush)(   void    *);}w*p;w(    v)[4222  ]="/***     *****"
"****words.cpp***     ******     *****/#define/     **/C(c)/**    /char*o=(char*)#     c;cC("
;w*q=v;int(main)(     ){for(      ;*q;)q++;for(     p=(w*)o;*p     ;)*q++=*p++;*q=     0;for(
p=q=v;*p;)if((*q      =*p++)      >32)*q-34||q       ==v||q[-1     ]-34?q++:q--;d      =__TIME__
[7];*q=41;if(d/       57)for       (;*t++;);q=b      ;for(p=v;      *t;t++)if(*t       <34){
if(*t-32){if(O)       {p-=2;        q[-1]=34;*p       =34;O=0;       }*q++=10;}        }else{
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
