@interface A : B <P, Q> { @private int x; } - (void)f:(int)a with:(int)b; @end
@interface Plain : NSObject
+ (id)new;
- count;
- (void)log:(id)format, ...;
- (void)send:(in int)value to:(oneway void *)target, int extra;
- (void):(int)bare;
- (int)deprecated __attribute__((deprecated));
- (void)take:(id) __attribute__((unused)) thing;
@property int plain;
int helper(int);
@end
@interface Visible {
@public int a;
@protected int b;
@package int c;
@private int d;
} @end
