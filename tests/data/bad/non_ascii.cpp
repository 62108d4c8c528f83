/* portrait */
#define/**/C(c)/**/char*o=(char*)#c;c
C(int main(){return 0;}) // café
