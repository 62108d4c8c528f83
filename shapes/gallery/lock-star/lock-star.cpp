                           /**********
                       *******************
                     ***lock-star.cpp*******
                   **************************/
                  #define/**/       C(c)/*
                 */char*o=(           char*)#c;c
                 C(typedef              signed
                char(w);w               *t=(w*)""
                "w-!s5!q                 9!o=!n-"
                "c(!m,g,                 !m+j(!l"
                "+k+!l*m                 *!l*m*!"
                "l*m*!l*                 m*!kE!g"
               "M!eQ!d6?!dJ])!d)]?]-!d0E!d/F!dS!d"
           "S!dR!dS!dS!dS!dS!dS!f=\0z(!y*!x,!x+!w/!v0"
         "!v0!u(!t3!t6!_+](]N!7O!AE!]2R!_8:]/!b#]?]9!e9"
        ";!gN!jH!lD!lD!kF!kF!jH!iJ!h7^5!h3d3!g1j1!f/p/!g"
        "+v,!h'|$\0Drawn-with-its-own-source.";w d;w(b)[
        1597];w O=0;extern"C"{int(puts)(const char*);int(
        fflush)(void*);}w*p;w(v)[1093]="/***************"
        "*****************lock-star.cpp*****************"
        "****************/#define/**/C(c)/**/char*o=(cha"
        "r*)#c;cC(";w*q=v;int(main)(){for(;*q;)q++;for(p=
        (w*)o;*p;)*q++=*p++;*q=0;for(p=q=v;*p;)if((*q=*p
        ++)>32)*q-34||q==v||q[-1]-34?q++:q--;d=__TIME__[7
        ];*q=41;if(d/57)for(;*t++;);q=b;for(p=v;*t;t++)if
        (*t<34){if(*t-32){if(O){p-=2;q[-1]=34;*p=34;O=0;}
        *q++=10;}}else{for(d=*t-(*t<92?34:92);d--;)if(*t<
        92){O^=*p==34;*q++=*p++;}else*q++=32;}return(puts
          ((char*)b)<0||fflush(0));})
