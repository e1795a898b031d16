WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10
ELEMENTS 13 ,0,0
FONTS,Arial, 10, 3
LAYER    1111111111, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,Layer 0,Layer 1,Layer 2,Layer 3,Layer 4,Layer 5,Layer 6,Layer 7,Layer 8,Layer 9
ARC      0,  0,  0,  10,  0,  360, 1, 14, 0, 1,  0
ARC      0,  0,  0,  5,  0,  360, 1, 14, 0, 1,  0
ARC      30,  0,  0,  0.1,  0,  360, 1, 14, 0, 1,  0
