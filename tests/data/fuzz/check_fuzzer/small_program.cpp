/* small */
#define/**/C(c)/**/char*o=(char*)#c;c
// C's argument runs to the closing parenthesis below, emitted both as string o and as code.
C(typedef signed char w;w*t=(w*)"#!#\0#!#\0free";w v[64]="/*small*/#define/**/C(c)/**/char*o=(char*)#c;cC(";w b[64];
int main(){return 0;})
