@implementation A
- (void)f:(int)a with:(int)b { [self g]; }
+ (id)make; { return 0; }
;
@synthesize a = _a, b;
@dynamic c, d;
extern "C" { void h(); }
int counter;
void helper() {}
@end
@implementation A (Cat) - (void)g {} @end
@implementation B : A { int y; } @end
@implementation C @end
