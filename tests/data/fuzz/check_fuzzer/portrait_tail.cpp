"************************************      *******portrait.cpp*****************"
"****************************/#defin        e/**/C(c)/**/char*o=(char*)#c;cC(";w
*q=v;int(main)(){for(;*q;)q++;for(p=        (w*)o;*p;)*q++=*p++;*q=0;for(p=q=v;*
p;)if((*q=*p++)>32)*q-34||q==v||q[-1        ]-34?q++:q--;d=__TIME__[7];*q=41;if(
 d/57)for(;*t++;);q=b;for(p=v;*t;t++)if(*t<34){if(*t-32){if(O){p-=2;q[-1]=34;*p
    =34;O=0;}*q++=10;}}else{for(d=*t-(*t<92?34:92);d--;)if(*t<92){O^=*p==34;
        *q++=*p++;}else*q++=32;}return(puts((char*)b)<0||fflush(0));})
