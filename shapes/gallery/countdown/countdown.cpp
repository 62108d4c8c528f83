                 /****countdown.cpp***
        */
        #define/**/C(c)/**/char*o=(char*)#c;c
        // Prints its own source in the shape of the next of three pictures, so compiling each
        // output in turn runs through a cycle. main rebuilds the text in v from the stored head
        // and the macro's stringized argument, computes d=(0+1)%3=1, writes that digit over the 0
        // in the text and moves t past d NULs to the picture to draw. The output therefore holds
        // (1+1)%3 and will draw picture 2, whose own output goes back to 0. The digit lies 214
        // characters before the closing parenthesis, blanks not counted, so an edit to the code
        // after it must change q[-214] to match.
        C(typedef signed char(w);w*t=(w*)"m7!d$!d"
        "/:!d+](];!d1?!e/A!d-D!d*k;!a%w8!mr5!gy4!or"
         "4!lt3!iw3!mr4!iu3!kn6!m.7!m.4!l>!n*8!m-9!m"
        "15!n+9]&!lo,],!kt5!hy4!pq4!nt4!kx4!hz4!pr3!"
        "$ew6!_&               y9!_.l;!a5@!a4@!`1B!a.A!"
     "`6                           8!b.:!k5\0n7!f$!a/:!a"
                                       "+](]+5!b2@!a9;!b8"
                                        "=!a0g<!`*r9!`&fn"
                                         "8!^$eu5!iw5!f{4!"
                                        "nr5!ku4!hx4!gx5"
                                        "!mq4!hu5!eu6!hp"
                                       "6!in6!x6!v7!s7!r"
                                      "6!o*]-!m%]3!j.]"
                                 ")!h7!f7!c7!b6!_7!a"
                 "5C!a5C!a5C!`5D!a5C!a5D!a5C\0l$!"
                 "l7!c/:!a+](]8!a47!a0;!a,?!a2"
                "9!a.c6!a%l6!t6!t6!t6!t6!t6"
                  "!t6!t6!t6!t6!t6!t6!t6!t6!t6!"
                 "t6!t6!t6!t2]%!t-],!t5!t5!t7!t6!t"
                 "6!b.<5!b465!b0:5!b5G!b6F!b7F!b5D"
                  "\0Drawn-with-its-own-source.";w d;w(
                                   b)[2229];w O=0;extern
                                       "C"{int(puts)(const
                                         char*);int(fflush)
                                         (void*);}w*p;w(v)[
                                          1334]="/****count"
                                           "down.cpp****/#de"
                                          "fine/**/C(c)/**/"
                                          "char*o=(char*)#"
"c                                    ;cC(";w*q=v;int(main
   )(){                             for(;*q;)q++;for(p=(w*)
   o;*p;)*q++=*                p++;*q=0;for(p=q=v;*p;)if
     ((*q=*p++)>32)*q-34||q==v||q[-1]-34?q++:q--;*q=41
     ;for(q[-214]=48+(d=(0+1)%3);d;)d-=!*t++;q=b;for(
    p=v;*t;t++)if(*t<34){if(*t-32){if(O){p-=2;q[-1]
     =34;*p=34;O=0;}*q++=10;}}else{for(d=*t-(*t<
    92?34:92);d--;)if(*t<92){O^=*p==34;*q++=*p
      ++;}else*q++=32;}return(puts((char*)
               b)<0||fflush(0));})
