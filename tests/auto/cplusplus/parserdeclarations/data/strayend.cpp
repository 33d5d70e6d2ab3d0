// objc
@end
extern int after;
