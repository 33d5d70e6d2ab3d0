void f()
{
    [obj doX:1 withY:2];
    [obj count];
    [NSString stringWithFormat:f, a, b];
    [[A alloc] initWith:[b copy] with:c + 1];
    [x a:(T)b c:d];
    [x delete:1 class:2];
    id s = @"one" @"two";
    const char *e = @encode(int);
    id p = @protocol(P);
    SEL k = @selector(a:b:);
    SEL u = @selector(count);
}
