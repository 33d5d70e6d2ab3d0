@protocol P;
@protocol P, Q;
@protocol P <Q> - (void)m; @end
@protocol R <P, Q>
@optional
- (void)maybe;
@required
- (void)must:(id)x;
@property (readonly) int size;
@end
__attribute__((deprecated)) @protocol Old @end
@class A, B;
