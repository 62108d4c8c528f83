                                 /****
                                 ****
                 sun-moon.cpp    *****            ***/
                #define         /**/C(c         )/*
                 */char*        o=(char        *)#c;c
                  C(typedef                  signed
                   char(w)                   ;w*t=(w
                    *)    "]|#&!]|#%!]l#-]_#&    ]"
     "g#%!]            k#(]d#(]d#$!]l#(]c#(]c#'!            ]m#*]"
    "m#'!]n#(]n     #(!]o##]_#4]_##!]`#']g#:]g#'!]_     #,]`#@]`#,"
      "!]a#+]]#D  ]]#+!]c#(]]#F]]#(!]f#$]]#H]]#$!]j#J  !]i#L!]i#"
        "L!#,]^  #L]^#,!#,]^[!-_0]?^-!jM!jM!kL!g%^H_%!  d)^G^("
           "!b  +_E^,!`-aAa-!a(h;h(!p#a5`$!o)o)!n)p*!m)  d*"
               "c)!l)e'g)!m&h$\0]|#*!]u#6!]q#F!]m#*]#']"
              "#8!]k#B]d#!]h#?!]g#=]m##!]e#=]n#%!]d#<]n#"
              "(!]b#<]l#1!]b#;]r#'!]`#<]t#$!]`#<]u##!]_#"
"<!]_#<!]^#   <!]^#<!]^#<!]^#=!]^#=!]^#>!]_#;]##!]_#-]#2!   ]`#-]#3!]`"
"#A!]b#B]w#   !]bFr&!eHi)!fZ!hV!iS!lN!nJ!rC!v;!})\0Drawn-with-its-own-"
"source.";w   d;w(b)[1915];w O=0;extern"C"{int(puts)(const  char*);int(
              fflush)(void*);}w*p;w(v)[1414]="/********s"
              "un-moon.cpp********/#define/**/C(c)/**/ch"
               "ar*o=(char*)#c;cC(";w*q=v;int(main)(){for
           (;*  q;)q++;for(p=(w*)o;*p;)*q++=*p++;*q=0;   for
        (p=q=v;  *p;)if((*q=*p++)>32)*q-34||q==v||q[-1  ]-34?q
      ++:q--;d=   __TIME__[7];*q=41;if(d/57)for(;*t++  ;);q=b;for
    (p=v;*t;t++     )if(*t<34){if(*t-32){if(O){p-=2     ;q[-1]=34;*
     p=34;O            =0;}*q++=10;}}else{for(d=            *t-(*t
                    <     92?34:92);d--;)if(*    t<
                   92){O^=                   *p==34;
                  *q++=*p                    ++;}else
                 *q++=32        ;}return       (puts((
                char*)b         )<0||           fflush(
                 0));            })
