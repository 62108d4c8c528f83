                                         /*********
                                         ****words.cpp****
                                         **********                                             */
                                         #define/*                                              */C(c)/*
                                                                                                */char*o=(char*)#c;c
                                                                                                C(typedef
signed char   (w);w*t=(w*)"              ddcee&(!`h                 dde),!ag`he%)cgbh      e$!cebfe+afcdbf*!`ieddfcf             bhe%,)!ahaheedecg                e+!(]&_()`    f&(cf'.b"
"(,+ad),ag  ''`+!''^*+bb&(`e(            **a(,+aa(+             *bc''^%*!)*(,`b%)ab&.*     a'-+d)-+ab',*!(+`%,e''`b&          ,b'a'-+b'*`%,_c(+*!((_c             '(d%)e&*ce  d''`g%)ab&"
")e&+!&)bb''d%)d&)cfe''cd%)`d&)          d'(!&(ad'(           c%)d&(dfe''bd%*_f&(d''!&     (`e'(c%)d&(dfe''ae%)cc&(d        ''!&(_f'(c%)d&(dfe''`f%)bd&           (d''!&(bc'(c%)d&(dfe''"
"cc%*`e&(d''!&)    ac''d%)d&)cfe         ''be%)_e&)          d''!%+_c(*&-e$      ])cfe     )]$cd&)_c'(e']&!))b&*e''`      b&+d&_c&*)c((    b&*_c''!&-**_          c''`c&-*`d*,d&,(*`c%)!"
"''^*+ac&(_f          '+*ac(-aa)+        *ad''!+a'*         cc%)bf'0cd&,                        `e(-`i+!+!               ,!&)!*!,!%           \0hh-!ai*,,         !cc++*-!g+]("
"](,+!e,.,.            !c*1*1hhh,        ffgffg,!a*        0ai*hhh,dhe                          hdi,!`'1dd               e&hhh,bjcj            bk,!_'0eiei        ej,bjcjbk,"
"!^*,ejeje             j,bjcjbk,!^       '.ejbmcm,b        jcjbk,!]*+                           ejbncm,bjc              jbk,!](-ejb             ncm,bjcjbk        ,!(-hhbnc"
"m,cidicj,             !(-hhbncm,d       hehdi,!(-h        hbncm-egeg                           eh,!(-bjbj              g'2'2-bh+.              ,.-!(-cici        g(1(1-bh,"
"----!(-dh             dhg)0)0-bh'       2(2-!]&/dh        dhf)0)0-ee                           '2(2-!]),d              hdhf)0)0-c              h(3(3](!^*        ],ggbmgh*"
"diehei-!^             (.ghghgh,dh       ehdi*!_+,g        ggggh,dheh                           di,!`'1`he              &hhh,bjcjbk             ,!a,.ee*hh        h+fgfgfg,"
"!c*1*1hhh,            ffgffg,!e)        0*0bhaj,ff        gffg,!g)0)0                          hhh,ffgffg               ,!cc+,)/hh            h,ffgffg+!e        e).,bkbk-"
"hhbni,!hh&/          \0Drawn-with-its-own-source."         ;w d;w(b)[                          4865];w O=               0;extern"C"          {int(puts)(         const char
*);int(fflush)      (void*);}w*p         ;w(v)[4052          ]="/*********        ****          words.cpp**********       *****/#defin      e/**/C(c)/**          /char*o=("
"char*)#c;cC(";w*q=v;int(main)(          ){for(;*q;           )q++;for(p=(w*)o;*p;)*q            ++=*p++;*q=0;for(p        =q=v;*p;)if((*q=*p++)>32)*q-           34||q==v||
q[-1]-34?q  ++:q--;d=__TIME__            [7];*q=41;             if(d/57)for(;*t++;);q=            b;for(p=v;*t;t++)          if(*t<34){if(*t-32){if(O             ){p-=2;q[-
1]=34;*p=     34;O=0;}*q++=              10;}}else{                for(d=*t-(*t<92?34:               92);d--;)if(*t             <92){O^=*p==34;*q                 ++=*p++;}
else*q++=
32;}return
(puts((char
*)b)<0||
fflush(0))
;})
