/* portrait */
#define/**/C(c)/**/char*o=(char*)#c;c
C(char*t="no end;
int main(){return 0;})
