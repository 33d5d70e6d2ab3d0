@interface A
@property (nonatomic, getter=isOn) BOOL on;
@property (setter=setX:, assign, retain) int x;
@property (readonly, readwrite, copy) id name;
@property (copy, foo bar;
@end
__attribute__((unused)) @property int loose;
