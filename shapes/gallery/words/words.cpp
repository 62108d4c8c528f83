                                    /******
                                    words.cpp                                        *******/
                                    #define/*                                       */C(c)/*
                                                                                    */char*o=(char*)#c;c
                                                                                    C(typedef
signed       char(w);w*              t=(w*)"e               edf)!aiee+bjbj*     !cgbh+dgdh*!eebichbhf'            1!aifedgcgf+!(               c,`f*be)    *a'+*ac"
"))`g*`*! +](,f+`d+,`&,*d(          *)`c+^,!(            .+e+f)))`'+*c&.*e'+    )!')b,d+d&)e%d+ae&)b'(        c(*`%!,f+c+c,`fd+ad,f           +c&)!+ab,  b+c+cdd+`"
"e+bb+b,!+_e+b+c+bed+_f+ac+         b+!+bb+b+          c+afd+bc+`d+b+!+ab,b*    -,bi$](ad*_f,a*!%*e,b+       c,ccd)af,f+c+!%*c&)c+d%*         f$e*bd,d,c+!)-+e+e(2"
"e&/b'-+e+!+      ]'-f+g*-g*        *d(1g*!+`        -bc*af(+cc%         +`d        (+cd)!)!,              !*!+!&\0lll      ..!dqk36!ij       j+](]5!iii-<!j    s/"
"/0in+irn*          !ht3n(in+       gtn*!ko3h       h$in+evn*!                      hq2foim+h             sn*!kn1eqg          o+kpn)!es       1kker+evn*"
"!hp0inkl           +hsn*!er1g      pin+kpn*!       es/erll+e                       vn*!in0kk             k*81l,61!            km/hmk022      l*82!er1f"
"nk.42l02            1!hp0dpk-      ;ii.5]0!f       r0dpk1].4                       l021!dt1e             qgp+mnn*!            gr1msp*fv      n*!kp1iu"
"p*nnn*!e            v3bk&in+h      sn*!nn6g+       jn+fun*!i                       u29gp+irn             )!iw/:er+            lon*!hmk.      7kl+fun*"
"!gol//ht           ,iqn*!mnn/      \0Drawn-with-its-own-source."                   ;w d;w(b)             [4584];w             O=0;extern     "C"{int(
puts)(const         char*);int      (fflush)(       void*);}w*                      p;w(v)[               2867]="/**          ****words       .cpp****"
"***/#defin       e/**/C(c)/*       */char*o=        (char*)#c;c          C(         ";w*q=v;              int(main)(        ){for(;*q;       )q++;for(
p=(w*)o;*p;)*q++=*p++;*q=0;         for(p=q=v         ;*p;)if((*q=*p++)>32)*         q-34||q==v||q[-1]      -34?q++:q--;d=__TIME__[7]         ;*q=41;if
(d/57)for (;*t++;);q=b;for          (p=v;*t;t           ++)if(*t<34){if(*t-           32){if(O){p-=2;q        [-1]=34;*p=34;O=0;}*q           ++=10;}}
else{for(    d=*t-(*t<92             ?34:92);               d--;)if(*t<92){              O^=*p==34;*q            ++=*p++;}else*q               ++=32;}
return(
puts((char
*)b)<0||
fflush(0)
);})
