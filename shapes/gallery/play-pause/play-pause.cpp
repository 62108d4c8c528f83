                                    /******************
                              *******************************
                         **************************************
                     play-pause.cpp***********************************
                   ****************************************************/
                 #define/**/C(c)/**/                   char*o=(char*)#c;c
              // The output comes from t, a table of codes, and v, the squeezed source. A code from
              // 34 to 91 copies code - 34 characters, so 41 copies 7; from 92 up it gives code -
              // 92 spaces, so 95 gives 3; 33 ends a row. O is 1 inside a string literal: if a row
              // ends there, its last character becomes a closing quote and p steps back two, so
              // the next row opens with a quote and that displaced character. Squeezed text has no
              // spaces, so words like signed and char need a gap or row end between them.
              C(typedef signed                               char(w);w*t=(w*)
            "nn5!zA!uH!qS!o                                     W!m5o4!j+]({2!"
           "h1js1!g/pt.!                                            e.rw.!d-vw-"
         "!b-s~-!b,o#                                                 gx,!`-o&oo-"
        "!`,p*lp+!^                                                     -q.},!^,r1"
      "z,!^+s4x+!                                                         ]+t7v+!,t:"
      "s,!,t=p,!                   ,                                       t@m,!,tBl"
    "+!,tBl+!,t                   He$]                                      )!)]$t=p,!"
    "+u:s,!]+t                    7v+!^+s5                                    w+!^,r1z"
  ",!^-q.},!`                     ,p+fu+!`-o(n                                 n-!b,n$iw"
  "+!b-s~-!d                      -vw-!e.k~.!g/pt                              -!h1mq0!j"
  "2{2!m5o5                       !oW!qS!uK!zB!fv)\0                            nn5!zA!u"
 "H!qS!oW!                        m5o4!j+]({2!h1js1!g/p                          t.!e.rw."
"!d-vw-!b-                        s~-!b,u~,!`-x}-!`,gz'n+!                       ^-l-g-m,!"
"^,m-g.l,!                        ^+n-g.m+!]+o-g.n+!,o-g.n,!,                    o-g.n,!,o"
"-g.n,!,n.                        g.o+!,n.g.o+!,n.g*r,!7c$])i)]&                 n,!,n'](g"
".n,!]*o.g                        .n+!^+m.g.m+!^,m-g.l,!^-l-g.l,!`                ,k,i,l+!"
"`-x}-!b,v                        ~+!b-s~+!d-vw,!e.k~-!g.ly.!h1gw0                !j2{2!m4"
"p5!oW!qS!                        uK!zA!jr)\0Drawn-with-its-own-source."         ;w d;w(b)[
3758];w O=                        0;extern"C"{int(puts)(const                    char*);int
(fflush)(                         void*);}w*p;w(v)[3396]="                       /********"
 "********                        *********************                          ********"
  "********                       *******************                           ********"
  "*******pl                      ay-pause.cpp***                              *********"
  "**********                     ************                                 *********"
    "*********                    *********                                   ********"
    "**********                   ******                                    **/#define"
      "/**/C(c)/                  **                                        /char*o="
      "(char*)#c;                                                         cC(";w*q=v;
        int(main)()                                                     {for(;*q;)q
         ++;for(p=(w*                                                 )o;*p;)*q++=
           *p++;*q=0;for                                            (p=q=v;*p;)
            if((*q=*p++)>32                                      )*q-34||q==v||
              q[-1]-34?q++:q--                               ;d=__TIME__[7];*
                 q=41;if(d/57)for(;*                   t++;);q=b;for(p=v;*
                   t;t++)if(*t<34){if(*t-32){if(O){p-=2;q[-1]=34;*p=34;O
                     =0;}*q++=10;}}else{for(d=*t-(*t<92?34:92);d--;)if
                         (*t<92){O^=*p==34;*q++=*p++;}else*q++=32;
                              }return(puts((char*)b)<0||fflush
                                    (0));})
