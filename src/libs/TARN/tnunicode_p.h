#ifndef TNUNICODE_P_H
#define TNUNICODE_P_H

/* The generated category table (tnunicodetable.c): code points below
   TN_CATEGORY_LOW_LIMIT in blocks of 32, the others in blocks of 256. */

typedef enum TNCategory {
    TN_Cn, TN_Lu, TN_Ll, TN_Lt, TN_Lm, TN_Lo, TN_Mn, TN_Mc, TN_Me, TN_Nd, TN_Nl,
    TN_No, TN_Pc, TN_Pd, TN_Ps, TN_Pe, TN_Pi, TN_Pf, TN_Po, TN_Sm, TN_Sc, TN_Sk,
    TN_So, TN_Zs, TN_Zl, TN_Zp, TN_Cc, TN_Cf, TN_Cs, TN_Co
} TNCategory;

#define TN_CATEGORY_LOW_LIMIT 0x11000u
#define TN_CATEGORY_LOW_SHIFT 5
#define TN_CATEGORY_HIGH_SHIFT 8
#define TN_CODE_POINT_LIMIT 0x110000u

extern const unsigned short tn_categoryIndexLow[TN_CATEGORY_LOW_LIMIT >> TN_CATEGORY_LOW_SHIFT];
extern const unsigned char tn_categoryBlocksLow[];
extern const unsigned short tn_categoryIndexHigh[(TN_CODE_POINT_LIMIT - TN_CATEGORY_LOW_LIMIT)
                                                 >> TN_CATEGORY_HIGH_SHIFT];
extern const unsigned char tn_categoryBlocksHigh[];

#endif
