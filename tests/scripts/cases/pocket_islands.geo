WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10
ELEMENTS 16 ,0,0
FONTS,Arial, 10, 3
LAYER    1111111111, 15, 10, 12, 7, 8, 2, 11, 13, 14, 3,Outline,Holes,Start points,Layer 3,Layer 4,Layer 5,Layer 6,Layer 7,Layer 8,Layer 9
LINE     0,  0,  0,  40,  0,  0, 15, 0, 1,  0
LINE     40,  0,  0,  40,  30,  0, 15, 0, 1,  0
LINE     40,  30,  0,  0,  30,  0, 15, 0, 1,  0
LINE     0,  30,  0,  0,  0,  0, 15, 0, 1,  0
ARC      12,  15,  0,  5,  0,  360, 1, 10, 1, 1,  0
ARC      30,  15,  0,  4,  0,  360, 1, 10, 1, 1,  0
