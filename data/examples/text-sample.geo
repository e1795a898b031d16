WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10
ELEMENTS 17 ,0,0
FONTS,Arial, 10, 3
LAYER    1111111111, 15, 10, 12, 7, 8, 2, 11, 13, 14, 3,Outline,Holes,Start points,Layer 3,Layer 4,Layer 5,Layer 6,Layer 7,Layer 8,Layer 9
LINE     0,  0,  0,  120,  0,  0, 8, 0, 1,  0
LINE     120,  0,  0,  120,  50,  0, 8, 0, 1,  0
LINE     120,  50,  0,  0,  50,  0, 8, 0, 1,  0
LINE     0,  50,  0,  0,  0,  0, 8, 0, 1,  0
TEXT     5,  35,  0,  14 ,  0 ,  8;ZELKORA V5 WIRE
TEXT     5,  20,  0,  10 ,  0 ,  5;Text sample; with a semicolon, and commas
TEXT     5,  8,  0,  7 ,  0 ,  3;Heights 8, 5 and 3
