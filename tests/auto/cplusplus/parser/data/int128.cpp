// unit cxx11
unsigned __int128 u;
__int128 unsigned v;
int a = __alignof(long long);
