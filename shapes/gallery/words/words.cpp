                                           /****words.cpp
                                           *****/
                                           #define/**/                                              C(c)/*
                                           */char*o=(                                               char*)#c;c
                                                                                                    C(typedef
                                                                                                    signed char
(w);w*t=(w      *)"bb`dbbc&                ,!`dbb`dc(                   !bb`dbbc%*`ebc`e       c(!bb`dbbc''`ecbaec%)!bcad               cc`ecbaebcc%(!`                  ecbaebcadc     c`ec(]&"
"!''b%*aab&  (acc''(c&+()aaa&(             '_eb''a$(!'              (^%*(bc&)ae'('(a%,'*ab     &)%+cc''_%*!]%+'))_d'(bb%+           ')a'*%,d&,(*`d%)]%,!&+(              ))aa&)_c&+   ()a()&+c',"
 ")*_d)**!]&*`a((^c'(_b((_f$_c''           `cb&*`a((^c            ',d#!%+`c')d&)d')bc`e%)`     h&)bb'(_b')!'(_f%*d&)c&*ad        `f%)`h&)ad'(d%)!]&(_f'(d%*c&            )bd`f''`g% *bd&)d''!&)b"
"c'(d%*c&)aecc''cd%*ae&)d''!&)ad'          (d%*c&)`fbd          ''be%*`f&)d&'!&)`e'(d%*c')     bcae''ce%)cc&)d''!]%*ab')d       '(d%*bcae&(ag'(bb%*`a&(!()`a&*           ^c'(_b&*ad$_c'(bf)`f',"
 "&.!(*]%+(_c         '(`b%,'*ab')         )d&-)+`b$)!         ]&-&._d'(`c%             +'          *ab'))^c&,                 (*`d%)!'(^&*         (ac&(`g'+*ad         %*(ab***bd&'!&(        "
"a')bf%)`db&           )(bbc%+`h(+b        bc&(!%*!*!&        )!%*!'(!]'\0                          dde+-!aj*,                ).!cd+](]&-            *!`d(-(.+!f         *,)-,!d+,*-"
",chbi,dfch             bhf,!b(,+`e        ')biaj,cgbi       aif,!a&,)ddd                           (ajef,bhaj                eef,!`+-dhf             $efdg,aiefd        ff,!_+,cg"
 "bhaiee,df             chbhf,!^).a        ieedfch,bha       jeef,!^'/df                            chbhaj,eed               gcgf,!]*,bh              biefdg,cgbi        aif,!]'.e"
"fdgchbi,fg             gggg,!(.cjd        jdjg,alblbl       ,!(.dieieig                            ,bkckck,!(               .ehfgfhg-cj              didj-!(.fgf        gg)-+,'0a"
"j*,).(/!(.             alalg)-,+'0        aj*,*-(/!(.       bkbkg)-'0'0                            aj*,+,(/!]               *+bkbkg'/'0              *-dg(.+,+,!        ])-bjcjg"
"*,'0(/bi++             +,).!^'/bkb        kbkg,fggggg       ,!^*0-bibjbj                           $])dieiei)                ]$!_+-dhdh              dhg)chbibjf        ,!`+-dhf$"
 "ajef,fgggg           g,!a)0ced(ef        dg,dieiei,!        b**+bc%+dgc                           h,bkckck,!                d*,+,,bidh,            bkckck,!f(.         '/,efdg,b"
"kckck,!`d+.,         .chdh,bkckck         *!cd).+-dhd         h+ckckck,!ch             +.          -diei,bkckc                k,!`he'              \0Drawn-with-its-own-source.";w
d;w(b)[5457];w O=0;extern"C"{int(          puts)(const          char*);int(fflush)(void*);           }w*p;w(v)[4338]="/*        ***words.cpp*****/#define/**/C(          c)/**/ch"
 "ar*o=(char*)#c;cC(";w*q=v;int(           main)(){for           (;*q;)q++;for(p=(w*)o;*p;           )*q++=*p++;*q=0;for         (p=q=v;*p;)if((*q=*p++)>32)*            q-34||q==v
||q[-1]-34?  q++:q--;d=__TIME__            [7];*q=41;               if(d/57)for(;*t++;);q=             b;for(p=v;*t;t++)           if(*t<34){if(*t-32){if(O              ){p-=2;q[
-1]=34;*p=     34;O=0;}*q++                =10;}}else                  {for(d=*t-(*t<92?                   34:92);d--;)                if(*t<92){O^=*p                   ==34;*q++=
*p++;}else*
q++=32;}
return(puts
((char*)b)<
0||fflush(0
 ));})
