@interface A
@property (getter=) int x;
@property (setter=) int y;
- (void)f: ;
- (void)f:(int)a g: 1;
@end
@class ;
@implementation A
@synthesize ;
- (void)m { [x a:1 b:; }
- (void)n { SEL s = @selector(); }
@end
