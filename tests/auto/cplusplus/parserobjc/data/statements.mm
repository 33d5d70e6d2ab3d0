void f()
{
    for (id x in c) [x run];
    for (x in array) ;
    @synchronized (self) { g(); }
    @throw e;
    @try { g(); } @catch (NSException *e) { } @catch (...) { } @finally { h(); }
    @try { }
    done();
}
