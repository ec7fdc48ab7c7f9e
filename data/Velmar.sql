-- The machine database of the flat machine: its factories, its machine
-- models with their carrier positions and work parameters, the colour items
-- and colour bars, the function lines, and its template library. Built into
-- Velmar.db in the program folder; the build checks the references between
-- the tables.

PRAGMA foreign_keys = ON;

CREATE TABLE Factory (
    ID      INTEGER PRIMARY KEY,
    Name    TEXT COLLATE NOCASE,
    NameEng TEXT COLLATE NOCASE
);

-- The machine models. Machine 0 belongs to no factory: it is never chosen,
-- it holds the defaults that every machine falls back to. System is the
-- number of knitting systems, Width the bed width in inches, Needles the
-- needles per inch; flags are 0 or 1. A glove machine (IsGloves) draws
-- gloves in place of garment craft bills and takes the gloves menu of
-- function lines.
CREATE TABLE machine (
    ID          INTEGER PRIMARY KEY,
    FactoryId   INTEGER REFERENCES Factory (ID),
    Name        TEXT COLLATE NOCASE,
    dllname     TEXT COLLATE NOCASE,
    System      INTEGER NOT NULL DEFAULT 3,
    IsBoard     INTEGER NOT NULL DEFAULT 0,
    Type        INTEGER NOT NULL DEFAULT 2,
    Width       INTEGER NOT NULL DEFAULT 0,
    Needles     INTEGER NOT NULL DEFAULT 0,
    SafeNeedles INTEGER NOT NULL DEFAULT 0,
    IsJacquard  INTEGER NOT NULL DEFAULT 0,
    Note        TEXT,
    NoteEng     TEXT,
    IsGloves    INTEGER NOT NULL DEFAULT 0
);

-- Where each yarn carrier waits before its first row, carrier 1 first; its
-- name as the position dialog shows it, shifted when YarnSide is not 0.
CREATE TABLE YarnPos (
    ID         INTEGER PRIMARY KEY,
    YarnName   TEXT,
    YarnOrgPos TEXT COLLATE NOCASE,
    YarnSide   INTEGER NOT NULL DEFAULT 0
);

-- The work parameters of a machine, one row per parameter number 1 to 32: the
-- stitch values for each direction, bed and system, and the take-down rolls,
-- their switch and the speed. A machine without a row of a number takes
-- machine 0's.
CREATE TABLE WorkParam (
    MachineId      INTEGER NOT NULL,
    ParamID        INTEGER NOT NULL,
    RightDirBack_1 INTEGER, LeftDirBack_1 INTEGER, RightDirBack_2 INTEGER, LeftDirBack_2 INTEGER,
    RightDirFore_1 INTEGER, LeftDirFore_1 INTEGER, RightDirFore_2 INTEGER, LeftDirFore_2 INTEGER,
    RightDirBack_3 INTEGER, LeftDirBack_3 INTEGER, RightDirBack_4 INTEGER, LeftDirBack_4 INTEGER,
    RightDirFore_3 INTEGER, LeftDirFore_3 INTEGER, RightDirFore_4 INTEGER, LeftDirFore_4 INTEGER,
    Roll           INTEGER,
    SubRoll        INTEGER,
    RollSwitch     INTEGER,
    Speed          INTEGER,
    PRIMARY KEY (MachineId, ParamID)
);

INSERT INTO Factory (ID, Name, NameEng) VALUES
    (1, '恒锦', 'Hengjin'),
    (2, '瑞纺', 'Ruifang'),
    (3, '祥针', 'Xiangzhen'),
    (4, '鸿梭', 'Hongsuo'),
    (5, '嘉织', 'Jiazhi'),
    (6, '永纬', 'Yongwei'),
    (7, '华绒', 'Huarong'),
    (8, '盛锦', 'Shengjin'),
    (9, '丰纱', 'Fengsha'),
    (10, '莫尔瓦特', 'Morvalt'),
    (11, '金线', 'Jinxian'),
    (12, '宏针', 'Hongzhen'),
    (13, '泰织', 'Taizhi'),
    (14, '德纺', 'Defang'),
    (15, '兴纬', 'Xingwei'),
    (16, '银梭', 'Yinsuo'),
    (17, '锦程', 'Jincheng'),
    (18, '天织', 'Tianzhi'),
    (19, '博纺', 'Bofang'),
    (20, '富针', 'Fuzhen'),
    (21, '远纱', 'Yuansha'),
    (22, '星织', 'Xingzhi'),
    (23, '海锦', 'Haijin'),
    (24, '东纬', 'Dongwei'),
    (25, '明梭', 'Mingsuo'),
    (26, '安纺', 'Anfang'),
    (27, '立针', 'Lizhen'),
    (28, '康织', 'Kangzhi'),
    (29, '顺纱', 'Shunsha'),
    (30, '凯锦', 'Kaijin'),
    (31, '信纬', 'Xinwei'),
    (32, '茂梭', 'Maosuo'),
    (33, '隆纺', 'Longfang'),
    (34, '晨织', 'Chenzhi'),
    (35, '卓纱', 'Zhuosha'),
    (36, '恒美', 'Hengmei'),
    (37, '新梭', 'Xinsuo'),
    (38, '宇纺', 'Yufang'),
    (39, '润针', 'Runzhen');

INSERT INTO machine (ID, FactoryId, Name, dllname, System, IsBoard, Type, Width, Needles,
                     SafeNeedles, IsJacquard, Note, NoteEng) VALUES
    (0, NULL, 'Default', 'Velmar', 3, 0, 2, 52, 12, 10, 0, '默认机型', 'Default machine'),
    (1, 10, 'MV-52 3S', 'Velmar', 3, 0, 2, 52, 12, 10, 0,
        '52英寸三系统电脑横机, 12针', '52-inch three-system flat machine, 12 gauge'),
    (2, 10, 'MV-60 3S', 'Velmar', 3, 1, 2, 60, 7, 8, 0,
        '60英寸三系统电脑横机, 7针, 带牵拉板', '60-inch three-system flat machine, 7 gauge, pull board'),
    (3, 10, 'MV-72 3SJ', 'Velmar', 3, 0, 2, 72, 14, 12, 1,
        '72英寸三系统提花电脑横机, 14针', '72-inch three-system jacquard flat machine, 14 gauge'),
    (4, 10, 'MV-80 4S', 'Velmar', 4, 1, 2, 80, 12, 10, 0,
        '80英寸四系统电脑横机, 12针', '80-inch four-system flat machine, 12 gauge'),
    (5, 10, 'MV-36 3S Simple', 'Velmar', 3, 0, 1, 36, 5, 6, 0,
        '36英寸三系统简易电脑横机, 5针', '36-inch three-system simple flat machine, 5 gauge');

INSERT INTO machine (ID, FactoryId, Name, dllname, System, IsBoard, Type, Width, Needles,
                     SafeNeedles, IsJacquard, Note, NoteEng, IsGloves) VALUES
    (6, 10, 'MV-20 2S Gloves', 'Velmar', 2, 0, 2, 20, 15, 4, 0,
        '20英寸两系统电脑手套机, 15针', '20-inch two-system glove machine, 15 gauge', 1);

-- Carriers 1 to 8 wait on the left, 9 to 16 on the right; the others are
-- not in use.
WITH RECURSIVE carrier(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM carrier WHERE n < 16)
INSERT INTO YarnPos (ID, YarnName, YarnOrgPos, YarnSide)
    SELECT n, CAST(n AS TEXT), CASE WHEN n <= 8 THEN 'YARN_POS_LEFT' ELSE 'YARN_POS_RIGHT' END, 0
    FROM carrier;

-- Machine 0: every parameter, stitch values rising from 40 with the number.
WITH RECURSIVE param(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM param WHERE n < 32)
INSERT INTO WorkParam
    SELECT 0, n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n,
           39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 39 + n, 30, 20, 0, 60
    FROM param;

-- The fine-gauge jacquard machine knits tighter and slower in its first ten
-- parameters; the coarse simple machine looser in its first four.
WITH RECURSIVE param(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM param WHERE n < 10)
INSERT INTO WorkParam
    SELECT 3, n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n,
           29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 29 + n, 35, 25, 1, 45
    FROM param;
WITH RECURSIVE param(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM param WHERE n < 4)
INSERT INTO WorkParam
    SELECT 5, n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n,
           59 + n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n, 59 + n, NULL, NULL, NULL, 70
    FROM param;

-- The colour items: what each colour code of a canvas stands for. Every
-- flat machine shows machine 0's items, whatever machine is chosen. ColorFore
-- is 1 for a front-bed code and 0 for a back-bed one: a code that acts on one
-- bed belongs to it, and of the compiler's front and back counterparts (1 and
-- 2, 6 and 7, 68 and 69, ...) the second is the back's. ColorValue is the
-- display colour as 0xRRGGBB. The families have a palette each (knits, tucks,
-- transfers, splits, cables); moves get a hue per bed and direction that
-- lightens with the distance, the user micros run round the colour wheel dark
-- and light in turn. ColorName is the base text that the language database
-- translates.
CREATE TABLE ColorItemAndDef (
    MachineId  INTEGER NOT NULL,
    ColorID    INTEGER NOT NULL CHECK (ColorID BETWEEN 0 AND 255),
    ColorFore  INTEGER NOT NULL DEFAULT 1 CHECK (ColorFore IN (0, 1)),
    ColorName  TEXT,
    ColorType  TEXT COLLATE NOCASE,
    ColorValue INTEGER NOT NULL CHECK (ColorValue BETWEEN 0 AND 0xFFFFFF),
    PRIMARY KEY (MachineId, ColorID)
);

-- The colour bars the designer picks colours from, one per view type, and
-- their colours; both are read in ID order. BarName is the bar's caption (a
-- base text), the same on every colour of a bar.
CREATE TABLE ColorBar (
    ID        INTEGER PRIMARY KEY,
    MachineId INTEGER NOT NULL,
    ViewType  TEXT NOT NULL COLLATE NOCASE,
    UNIQUE (MachineId, ViewType)
);

CREATE TABLE ViewColorBarItem (
    ID        INTEGER PRIMARY KEY,
    MachineId INTEGER NOT NULL,
    ViewType  TEXT NOT NULL COLLATE NOCASE,
    BarName   TEXT NOT NULL,
    ColorID   INTEGER NOT NULL,
    FOREIGN KEY (MachineId, ViewType) REFERENCES ColorBar (MachineId, ViewType),
    FOREIGN KEY (MachineId, ColorID) REFERENCES ColorItemAndDef (MachineId, ColorID)
);

INSERT INTO ColorItemAndDef (MachineId, ColorID, ColorFore, ColorName, ColorType, ColorValue)
VALUES
    (0, 0, 1, 'Empty', 'Empty', 0xFFFFFF),
    (0, 1, 1, 'Front knit', 'Knit', 0xE03030),
    (0, 2, 0, 'Back knit', 'Knit', 0x2E9E4E),
    (0, 3, 1, 'Knit both beds', 'Knit', 0xF0C020),
    (0, 4, 1, 'Front tuck', 'Tuck', 0x3070E0),
    (0, 5, 0, 'Back tuck', 'Tuck', 0x40C8E8),
    (0, 6, 1, 'Front knit, back tuck', 'Tuck', 0xC050C0),
    (0, 7, 0, 'Front tuck, back knit', 'Tuck', 0x94D050),
    (0, 8, 1, 'Front knit, cast-on', 'Knit', 0xF49090),
    (0, 9, 0, 'Back knit, cast-on', 'Knit', 0x8CD8A0),
    (0, 10, 1, 'Knit both beds, cast-on', 'Knit', 0xF8E49A),
    (0, 11, 1, 'Front knit, second stitch', 'Knit', 0x981818),
    (0, 12, 0, 'Back knit, second stitch', 'Knit', 0x1A6430),
    (0, 13, 1, 'Knit both beds, second stitch', 'Knit', 0xA88210),
    (0, 14, 1, 'Tuck both beds', 'Tuck', 0x7050E0),
    (0, 15, 1, 'Front drop', 'Drop', 0x6C6C6C),
    (0, 16, 1, 'Knit mark', 'Mark', 0x202020),
    (0, 17, 0, 'Back drop', 'Drop', 0xB4B4B4),
    (0, 18, 1, 'Cable 1 left', 'Cable', 0xD2691E),
    (0, 19, 1, 'Cable 1 right', 'Cable', 0x7A3A10),
    (0, 20, 1, 'Front knit, transfer front to back', 'Transfer', 0x00A0A0),
    (0, 21, 1, 'Front knit, move left 1', 'Move', 0x6B360F),
    (0, 22, 1, 'Front knit, move left 2', 'Move', 0x994D16),
    (0, 23, 1, 'Front knit, move left 3', 'Move', 0xC7641C),
    (0, 24, 1, 'Front knit, move left 4', 'Move', 0xE27E36),
    (0, 25, 1, 'Front knit, move left 5', 'Move', 0xE99C64),
    (0, 26, 1, 'Front knit, move left 6', 'Move', 0xEFB992),
    (0, 27, 1, 'Front knit, move left 7', 'Move', 0xF6D7C1),
    (0, 28, 1, 'Cable 2 left', 'Cable', 0xE8A060),
    (0, 29, 1, 'Cable 2 right', 'Cable', 0x9C5A2C),
    (0, 30, 1, 'Front knit, transfer back to front', 'Transfer', 0xA0A000),
    (0, 31, 1, 'Front knit, move right 1', 'Move', 0x450F6B),
    (0, 32, 1, 'Front knit, move right 2', 'Move', 0x621699),
    (0, 33, 1, 'Front knit, move right 3', 'Move', 0x801CC7),
    (0, 34, 1, 'Front knit, move right 4', 'Move', 0x9B36E2),
    (0, 35, 1, 'Front knit, move right 5', 'Move', 0xB264E9),
    (0, 36, 1, 'Front knit, move right 6', 'Move', 0xC992EF),
    (0, 37, 1, 'Front knit, move right 7', 'Move', 0xE0C1F6),
    (0, 38, 1, 'Cable 3 left', 'Cable', 0xC8782A),
    (0, 39, 1, 'Cable 3 right', 'Cable', 0x6A4020),
    (0, 40, 0, 'Back knit, transfer back to front', 'Transfer', 0x0060C0),
    (0, 41, 0, 'Back knit, move right 1', 'Move', 0x0F6B63),
    (0, 42, 0, 'Back knit, move right 2', 'Move', 0x16998E),
    (0, 43, 0, 'Back knit, move right 3', 'Move', 0x1CC7B9),
    (0, 44, 0, 'Back knit, move right 4', 'Move', 0x36E2D4),
    (0, 45, 0, 'Back knit, move right 5', 'Move', 0x64E9DE),
    (0, 46, 0, 'Back knit, move right 6', 'Move', 0x92EFE8),
    (0, 47, 0, 'Back knit, move right 7', 'Move', 0xC1F6F2),
    (0, 48, 1, 'Cable 4 left', 'Cable', 0xF0B888),
    (0, 49, 1, 'Cable 4 right', 'Cable', 0xA86A3A),
    (0, 50, 0, 'Back knit, transfer front to back', 'Transfer', 0xC00060),
    (0, 51, 0, 'Back knit, move left 1', 'Move', 0x6B6B0F),
    (0, 52, 0, 'Back knit, move left 2', 'Move', 0x999916),
    (0, 53, 0, 'Back knit, move left 3', 'Move', 0xC7C71C),
    (0, 54, 0, 'Back knit, move left 4', 'Move', 0xE2E236),
    (0, 55, 0, 'Back knit, move left 5', 'Move', 0xE9E964),
    (0, 56, 0, 'Back knit, move left 6', 'Move', 0xEFEF92),
    (0, 57, 0, 'Back knit, move left 7', 'Move', 0xF6F6C1),
    (0, 58, 1, 'Cable 5 left', 'Cable', 0xB85C1C),
    (0, 59, 1, 'Cable 5 right', 'Cable', 0x5C3414),
    (0, 60, 1, 'Front knit, transfer to back and return', 'Transfer', 0x00C080),
    (0, 61, 1, 'Front knit to back, move right 1', 'Move', 0x6B0F3D),
    (0, 62, 1, 'Front knit to back, move right 2', 'Move', 0x991658),
    (0, 63, 1, 'Front knit to back, move right 3', 'Move', 0xC71C72),
    (0, 64, 1, 'Front knit to back, move right 4', 'Move', 0xE2368C),
    (0, 65, 1, 'Front knit to back, move right 5', 'Move', 0xE964A7),
    (0, 66, 1, 'Front knit to back, move right 6', 'Move', 0xEF92C1),
    (0, 67, 1, 'Front knit to back, move right 7', 'Move', 0xF6C1DB),
    (0, 68, 1, 'Knit both beds, transfer front to back', 'Transfer', 0x406080),
    (0, 69, 0, 'Knit both beds, transfer back to front', 'Transfer', 0xC08040),
    (0, 70, 1, 'Front knit, single transfer back to front', 'Transfer', 0x80C000),
    (0, 71, 1, 'Front knit to back, move left 1', 'Move', 0x0F4C6B),
    (0, 72, 1, 'Front knit to back, move left 2', 'Move', 0x166D99),
    (0, 73, 1, 'Front knit to back, move left 3', 'Move', 0x1C8EC7),
    (0, 74, 1, 'Front knit to back, move left 4', 'Move', 0x36A9E2),
    (0, 75, 1, 'Front knit to back, move left 5', 'Move', 0x64BDE9),
    (0, 76, 1, 'Front knit to back, move left 6', 'Move', 0x92D0EF),
    (0, 77, 1, 'Front knit to back, move left 7', 'Move', 0xC1E4F6),
    (0, 78, 1, 'Knit both beds, single transfer front to back', 'Transfer', 0x5A3C8C),
    (0, 79, 0, 'Knit both beds, single transfer back to front', 'Transfer', 0xC8A0E0),
    (0, 80, 0, 'Back knit, transfer to front and return', 'Transfer', 0x008060),
    (0, 81, 0, 'Back knit to front, move left 1', 'Move', 0x366B0F),
    (0, 82, 0, 'Back knit to front, move left 2', 'Move', 0x4D9916),
    (0, 83, 0, 'Back knit to front, move left 3', 'Move', 0x64C71C),
    (0, 84, 0, 'Back knit to front, move left 4', 'Move', 0x7EE236),
    (0, 85, 0, 'Back knit to front, move left 5', 'Move', 0x9CE964),
    (0, 86, 0, 'Back knit to front, move left 6', 'Move', 0xB9EF92),
    (0, 87, 0, 'Back knit to front, move left 7', 'Move', 0xD7F6C1),
    (0, 88, 1, 'Front knit, two-step move right 1', 'Move', 0x5F1C5F),
    (0, 89, 1, 'Front knit, two-step move right 2', 'Move', 0x882788),
    (0, 90, 0, 'Back knit, single transfer front to back', 'Transfer', 0xE04080),
    (0, 91, 0, 'Back knit to front, move right 1', 'Move', 0x0F0F6B),
    (0, 92, 0, 'Back knit to front, move right 2', 'Move', 0x161699),
    (0, 93, 0, 'Back knit to front, move right 3', 'Move', 0x1C1CC7),
    (0, 94, 0, 'Back knit to front, move right 4', 'Move', 0x3636E2),
    (0, 95, 0, 'Back knit to front, move right 5', 'Move', 0x6464E9),
    (0, 96, 0, 'Back knit to front, move right 6', 'Move', 0x9292EF),
    (0, 97, 0, 'Back knit to front, move right 7', 'Move', 0xC1C1F6),
    (0, 98, 1, 'Front knit, two-step move right 3', 'Move', 0xB133B1),
    (0, 99, 1, 'Front knit, two-step move right 4', 'Move', 0xCB4DCB),
    (0, 100, 1, 'Transfer front to back', 'Transfer', 0x2040A0),
    (0, 101, 1, 'Front knit, two-step move left 1', 'Move', 0x5F271C),
    (0, 102, 1, 'Front knit, two-step move left 2', 'Move', 0x883727),
    (0, 103, 1, 'Front knit, two-step move left 3', 'Move', 0xB14833),
    (0, 104, 1, 'Front knit, two-step move left 4', 'Move', 0xCB624D),
    (0, 105, 0, 'Back knit, two-step move left 1', 'Move', 0x5F4E1C),
    (0, 106, 0, 'Back knit, two-step move left 2', 'Move', 0x887027),
    (0, 107, 0, 'Back knit, two-step move left 3', 'Move', 0xB19133),
    (0, 108, 0, 'Back knit, two-step move left 4', 'Move', 0xCBAC4D),
    (0, 109, 0, 'Back knit, two-step move right 1', 'Move', 0x1C5F48),
    (0, 110, 0, 'Transfer back to front', 'Transfer', 0xA04020),
    (0, 111, 1, 'Front split stitch', 'Split', 0xFF7F00),
    (0, 112, 0, 'Back split stitch', 'Split', 0x007FFF),
    (0, 113, 0, 'Back knit, two-step move right 2', 'Move', 0x278868),
    (0, 114, 0, 'Back knit, two-step move right 3', 'Move', 0x33B187),
    (0, 115, 0, 'Back knit, two-step move right 4', 'Move', 0x4DCBA1),
    (0, 116, 1, 'Front split, move right 1', 'Split', 0xFFB060),
    (0, 117, 1, 'Front split, move left 1', 'Split', 0xB05000),
    (0, 118, 0, 'Back split, move left 1', 'Split', 0x60B0FF),
    (0, 119, 0, 'Back split, move right 1', 'Split', 0x0050B0),
    (0, 120, 1, 'User micro 1', 'User micro', 0xEA8686),
    (0, 121, 1, 'User micro 2', 'User micro', 0xB62E20),
    (0, 122, 1, 'User micro 3', 'User micro', 0xEA9886),
    (0, 123, 1, 'User micro 4', 'User micro', 0xB64A20),
    (0, 124, 1, 'User micro 5', 'User micro', 0xEAAB86),
    (0, 125, 1, 'User micro 6', 'User micro', 0xB66620),
    (0, 126, 1, 'User micro 7', 'User micro', 0xEABE86),
    (0, 127, 1, 'User micro 8', 'User micro', 0xB68320),
    (0, 128, 1, 'User micro 9', 'User micro', 0xEAD186),
    (0, 129, 1, 'User micro 10', 'User micro', 0xB69F20),
    (0, 130, 1, 'User micro 11', 'User micro', 0xEAE386),
    (0, 131, 1, 'User micro 12', 'User micro', 0xB1B620),
    (0, 132, 1, 'User micro 13', 'User micro', 0xDDEA86),
    (0, 133, 1, 'User micro 14', 'User micro', 0x95B620),
    (0, 134, 1, 'User micro 15', 'User micro', 0xCAEA86),
    (0, 135, 1, 'User micro 16', 'User micro', 0x79B620),
    (0, 136, 1, 'User micro 17', 'User micro', 0xB8EA86),
    (0, 137, 1, 'User micro 18', 'User micro', 0x5DB620),
    (0, 138, 1, 'User micro 19', 'User micro', 0xA5EA86),
    (0, 139, 1, 'User micro 20', 'User micro', 0x41B620),
    (0, 140, 1, 'User micro 21', 'User micro', 0x92EA86),
    (0, 141, 1, 'User micro 22', 'User micro', 0x25B620),
    (0, 142, 1, 'User micro 23', 'User micro', 0x86EA8C),
    (0, 143, 1, 'User micro 24', 'User micro', 0x20B638),
    (0, 144, 1, 'User micro 25', 'User micro', 0x86EA9F),
    (0, 145, 1, 'User micro 26', 'User micro', 0x20B654),
    (0, 146, 1, 'User micro 27', 'User micro', 0x86EAB1),
    (0, 147, 1, 'User micro 28', 'User micro', 0x20B670),
    (0, 148, 1, 'User micro 29', 'User micro', 0x86EAC4),
    (0, 149, 1, 'User micro 30', 'User micro', 0x20B68C),
    (0, 150, 1, 'User micro 31', 'User micro', 0x86EAD7),
    (0, 151, 1, 'User micro 32', 'User micro', 0x20B6A8),
    (0, 152, 1, 'User micro 33', 'User micro', 0x86EAEA),
    (0, 153, 1, 'User micro 34', 'User micro', 0x20A8B6),
    (0, 154, 1, 'User micro 35', 'User micro', 0x86D7EA),
    (0, 155, 1, 'User micro 36', 'User micro', 0x208CB6),
    (0, 156, 1, 'User micro 37', 'User micro', 0x86C4EA),
    (0, 157, 1, 'User micro 38', 'User micro', 0x2070B6),
    (0, 158, 1, 'User micro 39', 'User micro', 0x86B1EA),
    (0, 159, 1, 'User micro 40', 'User micro', 0x2054B6),
    (0, 160, 1, 'User micro 41', 'User micro', 0x869FEA),
    (0, 161, 1, 'User micro 42', 'User micro', 0x2038B6),
    (0, 162, 1, 'User micro 43', 'User micro', 0x868CEA),
    (0, 163, 1, 'User micro 44', 'User micro', 0x2520B6),
    (0, 164, 1, 'User micro 45', 'User micro', 0x9286EA),
    (0, 165, 1, 'User micro 46', 'User micro', 0x4120B6),
    (0, 166, 1, 'User micro 47', 'User micro', 0xA586EA),
    (0, 167, 1, 'User micro 48', 'User micro', 0x5D20B6),
    (0, 168, 1, 'User micro 49', 'User micro', 0xB886EA),
    (0, 169, 1, 'User micro 50', 'User micro', 0x7920B6),
    (0, 170, 1, 'User micro 51', 'User micro', 0xCA86EA),
    (0, 171, 1, 'User micro 52', 'User micro', 0x9520B6),
    (0, 172, 1, 'User micro 53', 'User micro', 0xDD86EA),
    (0, 173, 1, 'User micro 54', 'User micro', 0xB120B6),
    (0, 174, 1, 'User micro 55', 'User micro', 0xEA86E3),
    (0, 175, 1, 'User micro 56', 'User micro', 0xB6209F),
    (0, 176, 1, 'User micro 57', 'User micro', 0xEA86D1),
    (0, 177, 1, 'User micro 58', 'User micro', 0xB62083),
    (0, 178, 1, 'User micro 59', 'User micro', 0xEA86BE),
    (0, 179, 1, 'User micro 60', 'User micro', 0xB62066),
    (0, 180, 1, 'User micro 61', 'User micro', 0xEA86AB),
    (0, 181, 1, 'User micro 62', 'User micro', 0xB6204A),
    (0, 182, 1, 'User micro 63', 'User micro', 0xEA8698),
    (0, 183, 1, 'User micro 64', 'User micro', 0xB6202E),
    (0, 184, 1, 'Front knit, back hold', 'Knit', 0xD04848),
    (0, 185, 0, 'Back knit, front hold', 'Knit', 0x48B068),
    (0, 186, 1, 'Front tuck, back hold', 'Tuck', 0x4878C8),
    (0, 187, 0, 'Back tuck, front hold', 'Tuck', 0x70D8F0),
    (0, 188, 1, 'Front tuck without yarn', 'Tuck', 0x9098C8),
    (0, 189, 0, 'Back tuck without yarn', 'Tuck', 0x405080),
    (0, 190, 1, 'Tuck both beds without yarn', 'Tuck', 0xA890D8),
    (0, 191, 1, 'Front package 1', 'Package', 0x931F33),
    (0, 192, 1, 'Front package 2', 'Package', 0xCE2C47),
    (0, 193, 1, 'Front package 3', 'Package', 0xDE6378),
    (0, 194, 1, 'Front package 4', 'Package', 0xEA9EAB),
    (0, 195, 0, 'Back package 1', 'Package', 0x1B7E4D),
    (0, 196, 0, 'Back package 2', 'Package', 0x27B970),
    (0, 197, 0, 'Back package 3', 'Package', 0x4EDA94),
    (0, 198, 0, 'Back package 4', 'Package', 0x89E6B8),
    (0, 199, 1, 'Automatic transfer', 'Transfer', 0x50B0B0),
    (0, 200, 0, 'Back move right 1', 'Move', 0x1F3D5C),
    (0, 201, 0, 'Back move right 2', 'Move', 0x2C5883),
    (0, 202, 0, 'Back move right 3', 'Move', 0x3972AB),
    (0, 203, 0, 'Back move right 4', 'Move', 0x538CC6),
    (0, 204, 0, 'Back move right 5', 'Move', 0x7AA7D3),
    (0, 205, 0, 'Back move right 6', 'Move', 0xA2C1E0),
    (0, 206, 0, 'Back move right 7', 'Move', 0xC9DBED),
    (0, 207, 0, 'Back move left 1', 'Move', 0x5C3D1F),
    (0, 208, 0, 'Back move left 2', 'Move', 0x83582C),
    (0, 209, 0, 'Back move left 3', 'Move', 0xAB7239),
    (0, 210, 0, 'Back move left 4', 'Move', 0xC68C53),
    (0, 211, 0, 'Back move left 5', 'Move', 0xD3A77A),
    (0, 212, 0, 'Back move left 6', 'Move', 0xE0C1A2),
    (0, 213, 0, 'Back move left 7', 'Move', 0xEDDBC9),
    (0, 214, 1, 'Transfer front to back, move right 1', 'Move', 0x481C5F),
    (0, 215, 1, 'Transfer front to back, move right 2', 'Move', 0x682788),
    (0, 216, 1, 'Transfer front to back, move right 3', 'Move', 0x8733B1),
    (0, 217, 1, 'Transfer front to back, move right 4', 'Move', 0xA14DCB),
    (0, 218, 1, 'Transfer front to back, move right 5', 'Move', 0xB776D7),
    (0, 219, 1, 'Transfer front to back, move right 6', 'Move', 0xCC9FE3),
    (0, 220, 1, 'Transfer front to back, move right 7', 'Move', 0xE2C8EF),
    (0, 221, 1, 'Transfer front to back, move left 1', 'Move', 0x1C5F1C),
    (0, 222, 1, 'Transfer front to back, move left 2', 'Move', 0x278827),
    (0, 223, 1, 'Transfer front to back, move left 3', 'Move', 0x33B133),
    (0, 224, 1, 'Transfer front to back, move left 4', 'Move', 0x4DCB4D),
    (0, 225, 1, 'Transfer front to back, move left 5', 'Move', 0x76D776),
    (0, 226, 1, 'Transfer front to back, move left 6', 'Move', 0x9FE39F),
    (0, 227, 1, 'Transfer front to back, move left 7', 'Move', 0xC8EFC8),
    (0, 228, 1, 'Front knit, two-step move left 5', 'Move', 0xD78676),
    (0, 229, 1, 'Front knit, two-step move left 6', 'Move', 0xE3AA9F),
    (0, 230, 1, 'Front knit, two-step move left 7', 'Move', 0xEFCEC8),
    (0, 231, 1, 'Front knit, two-step move right 5', 'Move', 0xD776D7),
    (0, 232, 1, 'Front knit, two-step move right 6', 'Move', 0xE39FE3),
    (0, 233, 1, 'Front knit, two-step move right 7', 'Move', 0xEFC8EF),
    (0, 234, 0, 'Back knit, two-step move right 5', 'Move', 0x76D7B7),
    (0, 235, 0, 'Back knit, two-step move right 6', 'Move', 0x9FE3CC),
    (0, 236, 0, 'Back knit, two-step move right 7', 'Move', 0xC8EFE2),
    (0, 237, 0, 'Back knit, two-step move left 5', 'Move', 0xD7BF76),
    (0, 238, 0, 'Back knit, two-step move left 6', 'Move', 0xE3D29F),
    (0, 239, 0, 'Back knit, two-step move left 7', 'Move', 0xEFE5C8),
    (0, 242, 1, 'Knit mark 2', 'Mark', 0x505050),
    (0, 244, 1, 'Front tuck, second stitch', 'Tuck', 0x1E4AA0),
    (0, 245, 0, 'Back tuck, second stitch', 'Tuck', 0x1C8CA8),
    (0, 246, 1, 'Front knit, back tuck, second stitch', 'Tuck', 0x8A2A8A),
    (0, 247, 0, 'Front tuck, back knit, second stitch', 'Tuck', 0x5E9028),
    (0, 248, 1, 'Tuck both beds, second stitch', 'Tuck', 0x4A30A8),
    (0, 249, 1, 'Drop both beds', 'Drop', 0x8C8C8C),
    (0, 250, 1, 'Front drop, back tuck without yarn', 'Drop', 0x484860),
    (0, 251, 0, 'Back drop, front tuck without yarn', 'Drop', 0xC8C8A0);

INSERT INTO ColorBar (MachineId, ViewType) VALUES
    (0, 'VIEW_TYPE_KNIT'),
    (0, 'VIEW_TYPE_INTARSIA'),
    (0, 'VIEW_TYPE_JACQUARD');

-- The knit bar: the eraser, knits and tucks, drops and the mark, transfers,
-- short moves and the first two cables, splits. The intarsia bar: the
-- colours of carriers 1 to 32 in carrier order. The jacquard bar: the plain
-- stitches of a backing.
INSERT INTO ViewColorBarItem (MachineId, ViewType, BarName, ColorID)
    SELECT 0, 'VIEW_TYPE_KNIT', 'Knit Actions', value
    FROM json_each('[0, 1, 2, 3, 4, 5, 14, 6, 7, 8, 9, 10, 11, 12, 13, 244, 245, 15, 17, 249, 16,
                     100, 110, 20, 30, 40, 50, 60, 80, 199, 21, 22, 23, 24, 31, 32, 33, 34,
                     51, 52, 53, 54, 41, 42, 43, 44, 18, 19, 28, 29, 111, 112]') ORDER BY key;
WITH RECURSIVE carrier(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM carrier WHERE n < 32)
INSERT INTO ViewColorBarItem (MachineId, ViewType, BarName, ColorID)
    SELECT 0, 'VIEW_TYPE_INTARSIA', 'Yarn Carriers', n + 2 * ((n - 1) / 8) FROM carrier ORDER BY n;
INSERT INTO ViewColorBarItem (MachineId, ViewType, BarName, ColorID)
    SELECT 0, 'VIEW_TYPE_JACQUARD', 'Jacquard Structures', value
    FROM json_each('[0, 1, 2, 3, 4, 5, 14]') ORDER BY key;

-- The function lines: the columns of the function-line canvas. Function
-- TypeId (1 to 23) has its items in ID order (ID = 100 x TypeId + item); the
-- canvas puts a group marker in the column in front of each function, so
-- function f's marker takes column c(f, 1) - 1 of the compiler's layout and
-- its items the columns after it, up to the next function's marker. The
-- items of a function share a TypeName; FuncName names each item and is
-- unique. FuncMicro is 1 for the items that a user micro can set. No item
-- asks for an empty column after its group: one would move every later
-- column away from the compiler's.
--
-- MenuTypeId is the menu type of a machine (0 plain, 1 jacquard, 2 gloves).
-- A machine's rows are those of its menu type; a MenuTypeGroup (here the
-- function) that its menu type has no rows of comes from menu type 0. A
-- group replaced for a menu type keeps its items and their columns.
CREATE TABLE FuncLineAndType (
    MachineId     INTEGER NOT NULL,
    MenuTypeId    INTEGER NOT NULL,
    MenuTypeGroup INTEGER NOT NULL,
    TypeId        INTEGER NOT NULL,
    ID            INTEGER NOT NULL,
    TypeName      TEXT NOT NULL COLLATE NOCASE,
    FuncName      TEXT NOT NULL COLLATE NOCASE,
    FuncMicro     INTEGER NOT NULL DEFAULT 0 CHECK (FuncMicro IN (0, 1)),
    AddEmptyCol   INTEGER NOT NULL DEFAULT 0 CHECK (AddEmptyCol IN (0, 1)),
    PRIMARY KEY (MachineId, MenuTypeId, ID)
);

-- The values of each function line, in ID then OptionValue order; every
-- item has at least one, so that the menu of a type counts its function
-- lines as the layout does. IsOption 1: a named value (a menu entry, 0 to 30
-- as the menu's command ids can carry); with SubNumber the entry opens the
-- FuncValueType list of that number, and SubOrder says where the two values
-- go (1: OptionValue into this line, the chosen value into the next).
-- IsOption 0: a value typed in between MinValue and MaxValue.
CREATE TABLE FuncLineAndValueType (
    MachineId     INTEGER NOT NULL,
    MenuTypeId    INTEGER NOT NULL,
    MenuTypeGroup INTEGER NOT NULL,
    TypeId        INTEGER NOT NULL,
    TypeName      TEXT NOT NULL COLLATE NOCASE,
    FuncName      TEXT NOT NULL COLLATE NOCASE,
    ID            INTEGER NOT NULL,
    OptionValue   INTEGER NOT NULL,
    IsOption      INTEGER NOT NULL CHECK (IsOption IN (0, 1)),
    OptionName    TEXT NOT NULL,
    SubNumber     INTEGER NOT NULL DEFAULT 0,
    MinValue      INTEGER NOT NULL DEFAULT 0,
    MaxValue      INTEGER NOT NULL DEFAULT 0,
    SubOrder      INTEGER NOT NULL DEFAULT -1 CHECK (SubOrder IN (-1, 0, 1)),
    PRIMARY KEY (MachineId, MenuTypeId, ID, OptionValue)
);

-- The value lists that a function-line value opens, by number.
CREATE TABLE FuncValueType (
    TypeId      INTEGER NOT NULL,
    OptionValue INTEGER NOT NULL,
    IsOption    INTEGER NOT NULL CHECK (IsOption IN (0, 1)),
    OptionName  TEXT NOT NULL,
    MinValue    INTEGER NOT NULL DEFAULT 0,
    MaxValue    INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (TypeId, OptionValue)
);

INSERT INTO FuncLineAndType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, ID, TypeName, FuncName,
                             FuncMicro, AddEmptyCol) VALUES
    (0, 0, 1, 1, 101, 'Row Control', 'Economizer 1', 0, 0),
    (0, 0, 1, 1, 102, 'Row Control', 'Economizer 2', 0, 0),
    (0, 0, 1, 1, 103, 'Row Control', 'Package definition', 0, 0),
    (0, 0, 1, 1, 104, 'Row Control', 'Package key', 0, 0),
    (0, 0, 1, 1, 105, 'Row Control', 'Package step', 0, 0),
    (0, 0, 1, 1, 106, 'Row Control', 'Package shift', 0, 0),
    (0, 0, 1, 1, 107, 'Row Control', 'Inserted row', 0, 0),
    (0, 0, 2, 2, 201, 'User Micro', 'User micro item', 0, 0),
    (0, 0, 2, 2, 202, 'User Micro', 'Micro system value', 0, 0),
    (0, 0, 3, 3, 301, 'Narrowing', 'Narrowing mark', 1, 0),
    (0, 0, 3, 3, 302, 'Narrowing', 'Narrowing option', 0, 0),
    (0, 0, 4, 4, 401, 'Pass End', 'Micro end row', 1, 0),
    (0, 0, 4, 4, 402, 'Pass End', 'Pass end option', 0, 0),
    (0, 0, 5, 5, 501, 'Knit Mode', 'Knit code', 1, 0),
    (0, 0, 5, 5, 502, 'Knit Mode', 'Knit code 2', 0, 0),
    (0, 0, 6, 6, 601, 'Link Stitch', 'Link by tuck', 1, 0),
    (0, 0, 6, 6, 602, 'Link Stitch', 'Link on back', 0, 0),
    (0, 0, 7, 7, 701, 'Stitch Density', 'Density', 1, 0),
    (0, 0, 7, 7, 702, 'Stitch Density', 'Second density', 1, 0),
    (0, 0, 7, 7, 703, 'Stitch Density', 'Density segments', 0, 0),
    (0, 0, 8, 8, 801, 'Racking', 'Racking direction', 1, 0),
    (0, 0, 8, 8, 802, 'Racking', 'Racking needles', 1, 0),
    (0, 0, 8, 8, 803, 'Racking', 'Racking fraction', 1, 0),
    (0, 0, 8, 8, 804, 'Racking', 'Racking offset', 1, 0),
    (0, 0, 8, 8, 805, 'Racking', 'Racking speed', 1, 0),
    (0, 0, 8, 8, 806, 'Racking', 'Racking option', 0, 0),
    (0, 0, 9, 9, 901, 'Density System 1', 'System 1 density', 1, 0),
    (0, 0, 9, 9, 902, 'Density System 1', 'System 1 second density', 1, 0),
    (0, 0, 9, 9, 903, 'Density System 1', 'System 1 tuck density', 0, 0),
    (0, 0, 10, 10, 1001, 'Density System 2', 'System 2 density', 1, 0),
    (0, 0, 10, 10, 1002, 'Density System 2', 'System 2 second density', 1, 0),
    (0, 0, 10, 10, 1003, 'Density System 2', 'System 2 tuck density', 0, 0),
    (0, 0, 11, 11, 1101, 'Density System 3', 'System 3 density', 1, 0),
    (0, 0, 11, 11, 1102, 'Density System 3', 'System 3 second density', 1, 0),
    (0, 0, 11, 11, 1103, 'Density System 3', 'System 3 tuck density', 0, 0),
    (0, 0, 12, 12, 1201, 'Density System 4', 'System 4 density', 1, 0),
    (0, 0, 12, 12, 1202, 'Density System 4', 'System 4 second density', 1, 0),
    (0, 0, 12, 12, 1203, 'Density System 4', 'System 4 tuck density', 0, 0),
    (0, 0, 13, 13, 1301, 'Carriage Speed', 'Knitting speed', 1, 0),
    (0, 0, 13, 13, 1302, 'Carriage Speed', 'Return speed', 0, 0),
    (0, 0, 14, 14, 1401, 'Weave Mode', 'Weave mode 1', 1, 0),
    (0, 0, 14, 14, 1402, 'Weave Mode', 'Weave mode 2', 1, 0),
    (0, 0, 14, 14, 1403, 'Weave Mode', 'Weave mode 3', 0, 0),
    (0, 0, 14, 14, 1404, 'Weave Mode', 'Weave value', 0, 0),
    (0, 0, 15, 15, 1501, 'Yarn Carriers', 'Carrier A', 1, 0),
    (0, 0, 15, 15, 1502, 'Yarn Carriers', 'Carrier B', 1, 0),
    (0, 0, 15, 15, 1503, 'Yarn Carriers', 'Carrier C', 1, 0),
    (0, 0, 15, 15, 1504, 'Yarn Carriers', 'Yarn direction', 1, 0),
    (0, 0, 15, 15, 1505, 'Yarn Carriers', 'Carrier option', 1, 0),
    (0, 0, 15, 15, 1506, 'Yarn Carriers', 'Carrier position', 1, 0),
    (0, 0, 15, 15, 1507, 'Yarn Carriers', 'Fixed system', 0, 0),
    (0, 0, 16, 16, 1601, 'Split Carriers', 'Split carrier A', 1, 0),
    (0, 0, 16, 16, 1602, 'Split Carriers', 'Split carrier B', 1, 0),
    (0, 0, 16, 16, 1603, 'Split Carriers', 'Split option', 1, 0),
    (0, 0, 16, 16, 1604, 'Split Carriers', 'Carrier stop 1', 1, 0),
    (0, 0, 16, 16, 1605, 'Split Carriers', 'Carrier stop 2', 1, 0),
    (0, 0, 16, 16, 1606, 'Split Carriers', 'Carrier stop 3', 1, 0),
    (0, 0, 16, 16, 1607, 'Split Carriers', 'Carrier stop 4', 0, 0),
    (0, 0, 17, 17, 1701, 'Carriers Out', 'Take-out side', 1, 0),
    (0, 0, 17, 17, 1702, 'Carriers Out', 'Take-out position', 1, 0),
    (0, 0, 17, 17, 1703, 'Carriers Out', 'Carrier out 1', 1, 0),
    (0, 0, 17, 17, 1704, 'Carriers Out', 'Carrier out 2', 1, 0),
    (0, 0, 17, 17, 1705, 'Carriers Out', 'Carrier out 3', 1, 0),
    (0, 0, 17, 17, 1706, 'Carriers Out', 'Carrier out 4', 1, 0),
    (0, 0, 17, 17, 1707, 'Carriers Out', 'Comb action', 0, 0),
    (0, 0, 18, 18, 1801, 'Take-down Roller', 'Main roller', 1, 0),
    (0, 0, 18, 18, 1802, 'Take-down Roller', 'Sub roller', 1, 0),
    (0, 0, 18, 18, 1803, 'Take-down Roller', 'Roller switch', 1, 0),
    (0, 0, 18, 18, 1804, 'Take-down Roller', 'Second roller switch', 1, 0),
    (0, 0, 18, 18, 1805, 'Take-down Roller', 'Roller delay', 1, 0),
    (0, 0, 18, 18, 1806, 'Take-down Roller', 'Pull board', 1, 0),
    (0, 0, 18, 18, 1807, 'Take-down Roller', 'Roller option', 0, 0),
    (0, 0, 19, 19, 1901, 'Page Control', 'Page group', 0, 0),
    (0, 0, 19, 19, 1902, 'Page Control', 'Marked page', 0, 0),
    (0, 0, 19, 19, 1903, 'Page Control', 'Page option', 0, 0),
    (0, 0, 20, 20, 2001, 'End Mark', 'Pattern end', 1, 0),
    (0, 0, 20, 20, 2002, 'End Mark', 'End option', 0, 0),
    (0, 0, 21, 21, 2101, 'System Control', 'Separate systems', 1, 0),
    (0, 0, 21, 21, 2102, 'System Control', 'System option', 0, 0),
    (0, 0, 22, 22, 2201, 'Transition', 'Separate transition', 0, 0),
    (0, 0, 22, 22, 2202, 'Transition', 'Transfer and return', 0, 0),
    (0, 0, 23, 23, 2301, 'Jacquard Backing', 'Backing mode', 0, 0),
    (0, 0, 23, 23, 2302, 'Jacquard Backing', 'Backing value', 0, 0);

-- A gloves machine's take-down roller line 5 names the gloves chain step of
-- the row; its other lines are the plain machine's.
INSERT INTO FuncLineAndType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, ID, TypeName, FuncName,
                             FuncMicro, AddEmptyCol)
    SELECT MachineId, 2, MenuTypeGroup, TypeId, ID, TypeName,
           CASE ID WHEN 1805 THEN 'Gloves step' ELSE FuncName END, FuncMicro, AddEmptyCol
    FROM FuncLineAndType WHERE MachineId = 0 AND MenuTypeId = 0 AND MenuTypeGroup = 18;

INSERT INTO FuncLineAndValueType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, TypeName,
                                  FuncName, ID, OptionValue, IsOption, OptionName, SubNumber,
                                  MinValue, MaxValue, SubOrder) VALUES
    (0, 0, 1, 1, 'Row Control', 'Economizer 1', 101, 0, 0, 'Repeat times', 0, 1, 255, -1),
    (0, 0, 1, 1, 'Row Control', 'Economizer 2', 102, 0, 0, 'Repeat times', 0, 1, 255, -1),
    (0, 0, 1, 1, 'Row Control', 'Package definition', 103, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 1, 1, 'Row Control', 'Package definition', 103, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 1, 1, 'Row Control', 'Package key', 104, 0, 0, 'Key number', 0, 1, 255, -1),
    (0, 0, 1, 1, 'Row Control', 'Package step', 105, 0, 0, 'Step value', 0, 1, 20, -1),
    (0, 0, 1, 1, 'Row Control', 'Package shift', 106, 0, 0, 'Shift value', 0, 1, 20, -1),
    (0, 0, 1, 1, 'Row Control', 'Inserted row', 107, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 1, 1, 'Row Control', 'Inserted row', 107, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 2, 2, 'User Micro', 'User micro item', 201, 0, 0, 'Micro number', 0, 1, 64, -1),
    (0, 0, 2, 2, 'User Micro', 'Micro system value', 202, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 3, 3, 'Narrowing', 'Narrowing mark', 301, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 3, 3, 'Narrowing', 'Narrowing mark', 301, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 3, 3, 'Narrowing', 'Narrowing option', 302, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 4, 4, 'Pass End', 'Micro end row', 401, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 4, 4, 'Pass End', 'Micro end row', 401, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 4, 4, 'Pass End', 'Pass end option', 402, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 5, 5, 'Knit Mode', 'Knit code', 501, 1, 1, 'All systems together', 0, 0, 0, -1),
    (0, 0, 5, 5, 'Knit Mode', 'Knit code', 501, 11, 1, 'Front knit modifier', 0, 0, 0, -1),
    (0, 0, 5, 5, 'Knit Mode', 'Knit code', 501, 12, 1, 'Back knit modifier', 0, 0, 0, -1),
    (0, 0, 5, 5, 'Knit Mode', 'Knit code 2', 502, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 6, 6, 'Link Stitch', 'Link by tuck', 601, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 6, 6, 'Link Stitch', 'Link by tuck', 601, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 6, 6, 'Link Stitch', 'Link on back', 602, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 6, 6, 'Link Stitch', 'Link on back', 602, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 7, 7, 'Stitch Density', 'Density', 701, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 7, 7, 'Stitch Density', 'Second density', 702, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 7, 7, 'Stitch Density', 'Density segments', 703, 0, 0, 'Segments', 0, 1, 16, -1),
    (0, 0, 8, 8, 'Racking', 'Racking direction', 801, 0, 1, 'Rack left', 0, 0, 0, -1),
    (0, 0, 8, 8, 'Racking', 'Racking direction', 801, 1, 1, 'Rack right', 0, 0, 0, -1),
    (0, 0, 8, 8, 'Racking', 'Racking needles', 802, 0, 0, 'Needles', 0, 1, 16, -1),
    (0, 0, 8, 8, 'Racking', 'Racking fraction', 803, 1, 1, 'Quarter pitch', 0, 0, 0, -1),
    (0, 0, 8, 8, 'Racking', 'Racking fraction', 803, 2, 1, 'Half pitch', 0, 0, 0, -1),
    (0, 0, 8, 8, 'Racking', 'Racking fraction', 803, 3, 1, 'Three quarter pitch', 0, 0, 0, -1),
    (0, 0, 8, 8, 'Racking', 'Racking offset', 804, 0, 0, 'Offset', 0, 1, 255, -1),
    (0, 0, 8, 8, 'Racking', 'Racking speed', 805, 0, 0, 'Speed level', 0, 1, 10, -1),
    (0, 0, 8, 8, 'Racking', 'Racking option', 806, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 9, 9, 'Density System 1', 'System 1 density', 901, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 9, 9, 'Density System 1', 'System 1 second density', 902, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 9, 9, 'Density System 1', 'System 1 tuck density', 903, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 10, 10, 'Density System 2', 'System 2 density', 1001, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 10, 10, 'Density System 2', 'System 2 second density', 1002, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 10, 10, 'Density System 2', 'System 2 tuck density', 1003, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 11, 11, 'Density System 3', 'System 3 density', 1101, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 11, 11, 'Density System 3', 'System 3 second density', 1102, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 11, 11, 'Density System 3', 'System 3 tuck density', 1103, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 12, 12, 'Density System 4', 'System 4 density', 1201, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 12, 12, 'Density System 4', 'System 4 second density', 1202, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 12, 12, 'Density System 4', 'System 4 tuck density', 1203, 0, 0, 'Density number', 0, 1, 32, -1),
    (0, 0, 13, 13, 'Carriage Speed', 'Knitting speed', 1301, 0, 0, 'Speed level', 0, 1, 15, -1),
    (0, 0, 13, 13, 'Carriage Speed', 'Return speed', 1302, 0, 0, 'Speed level', 0, 1, 15, -1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 0, 0, 'Weave mode number', 0, 1, 192, -1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 81, 1, 'Intarsia', 1, 0, 0, 1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 91, 1, 'V-neck', 2, 0, 0, 1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 101, 1, 'Structure', 3, 0, 0, 1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave mode 2', 1402, 0, 0, 'Mode value', 0, 1, 255, -1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave mode 3', 1403, 0, 0, 'Yarn setting', 0, 1, 255, -1),
    (0, 0, 14, 14, 'Weave Mode', 'Weave value', 1404, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Carrier A', 1501, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Carrier B', 1502, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Carrier C', 1503, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Yarn direction', 1504, 1, 1, 'Left to right', 0, 0, 0, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Yarn direction', 1504, 2, 1, 'Right to left', 0, 0, 0, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Carrier option', 1505, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Carrier position', 1506, 0, 0, 'Position', 0, 1, 255, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Fixed system', 1507, 1, 1, 'System 1', 0, 0, 0, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Fixed system', 1507, 2, 1, 'System 2', 0, 0, 0, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Fixed system', 1507, 3, 1, 'System 3', 0, 0, 0, -1),
    (0, 0, 15, 15, 'Yarn Carriers', 'Fixed system', 1507, 4, 1, 'System 4', 0, 0, 0, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Split carrier A', 1601, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Split carrier B', 1602, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Split option', 1603, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Carrier stop 1', 1604, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Carrier stop 2', 1605, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Carrier stop 3', 1606, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 16, 16, 'Split Carriers', 'Carrier stop 4', 1607, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Take-out side', 1701, 1, 1, 'Take out left', 0, 0, 0, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Take-out side', 1701, 2, 1, 'Take out right', 0, 0, 0, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Take-out position', 1702, 0, 0, 'Position', 0, 1, 255, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Carrier out 1', 1703, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Carrier out 2', 1704, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Carrier out 3', 1705, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Carrier out 4', 1706, 0, 0, 'Yarn carrier colour', 0, 1, 38, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Comb action', 1707, 1, 1, 'Comb raise', 0, 0, 0, -1),
    (0, 0, 17, 17, 'Carriers Out', 'Comb action', 1707, 11, 1, 'Comb release', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Main roller', 1801, 0, 0, 'Roller value', 0, 1, 100, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Sub roller', 1802, 0, 0, 'Roller value', 0, 1, 100, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Roller switch', 1803, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Roller switch', 1803, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Second roller switch', 1804, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Second roller switch', 1804, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Roller delay', 1805, 0, 0, 'Delay', 0, 1, 255, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Pull board', 1806, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Pull board', 1806, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 18, 18, 'Take-down Roller', 'Roller option', 1807, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 19, 19, 'Page Control', 'Page group', 1901, 0, 0, 'Group number', 0, 1, 15, -1),
    (0, 0, 19, 19, 'Page Control', 'Marked page', 1902, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 19, 19, 'Page Control', 'Marked page', 1902, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 19, 19, 'Page Control', 'Page option', 1903, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 20, 20, 'End Mark', 'Pattern end', 2001, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 20, 20, 'End Mark', 'Pattern end', 2001, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 20, 20, 'End Mark', 'End option', 2002, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 21, 21, 'System Control', 'Separate systems', 2101, 0, 1, 'Off', 0, 0, 0, -1),
    (0, 0, 21, 21, 'System Control', 'Separate systems', 2101, 1, 1, 'On', 0, 0, 0, -1),
    (0, 0, 21, 21, 'System Control', 'System option', 2102, 0, 0, 'Option value', 0, 1, 255, -1),
    (0, 0, 22, 22, 'Transition', 'Separate transition', 2201, 0, 0, 'Transition value', 0, 1, 255, -1),
    (0, 0, 22, 22, 'Transition', 'Transfer and return', 2202, 1, 1, 'Front knit returns', 0, 0, 0, -1),
    (0, 0, 22, 22, 'Transition', 'Transfer and return', 2202, 2, 1, 'Back knit returns', 0, 0, 0, -1),
    (0, 0, 23, 23, 'Jacquard Backing', 'Backing mode', 2301, 2, 1, 'Tuck backing', 0, 0, 0, -1),
    (0, 0, 23, 23, 'Jacquard Backing', 'Backing mode', 2301, 3, 1, 'Alternate tuck, front', 0, 0, 0, -1),
    (0, 0, 23, 23, 'Jacquard Backing', 'Backing mode', 2301, 4, 1, 'Alternate tuck, back', 0, 0, 0, -1),
    (0, 0, 23, 23, 'Jacquard Backing', 'Backing mode', 2301, 5, 1, 'Front tuck backing', 0, 0, 0, -1),
    (0, 0, 23, 23, 'Jacquard Backing', 'Backing mode', 2301, 6, 1, 'Back tuck backing', 0, 0, 0, -1),
    (0, 0, 23, 23, 'Jacquard Backing', 'Backing value', 2302, 0, 0, 'Option value', 0, 1, 255, -1);

-- A jacquard machine offers the n-colour weave modes besides the plain
-- machine's.
INSERT INTO FuncLineAndValueType
    SELECT MachineId, 1, MenuTypeGroup, TypeId, TypeName, FuncName, ID, OptionValue, IsOption,
           OptionName, SubNumber, MinValue, MaxValue, SubOrder
    FROM FuncLineAndValueType WHERE MachineId = 0 AND MenuTypeId = 0 AND MenuTypeGroup = 14;
INSERT INTO FuncLineAndValueType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, TypeName,
                                  FuncName, ID, OptionValue, IsOption, OptionName, SubNumber,
                                  MinValue, MaxValue, SubOrder) VALUES
    (0, 1, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 21, 1, '2-colour jacquard', 4, 0, 0, 1),
    (0, 1, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 31, 1, '3-colour jacquard', 4, 0, 0, 1),
    (0, 1, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 41, 1, '4-colour jacquard', 4, 0, 0, 1),
    (0, 1, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 51, 1, '5-colour jacquard', 4, 0, 0, 1),
    (0, 1, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 61, 1, '6-colour jacquard', 4, 0, 0, 1),
    (0, 1, 14, 14, 'Weave Mode', 'Weave mode 1', 1401, 71, 1, 'Intarsia jacquard', 4, 0, 0, 1);

-- The gloves step of a gloves machine, and the roller values besides it.
INSERT INTO FuncLineAndValueType
    SELECT MachineId, 2, MenuTypeGroup, TypeId, TypeName, FuncName, ID, OptionValue, IsOption,
           OptionName, SubNumber, MinValue, MaxValue, SubOrder
    FROM FuncLineAndValueType
    WHERE MachineId = 0 AND MenuTypeId = 0 AND MenuTypeGroup = 18 AND ID <> 1805;
INSERT INTO FuncLineAndValueType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, TypeName,
                                  FuncName, ID, OptionValue, IsOption, OptionName, SubNumber,
                                  MinValue, MaxValue, SubOrder) VALUES
    (0, 2, 18, 18, 'Take-down Roller', 'Gloves step', 1805, 0, 0, 'Step number', 0, 1, 99, -1);

-- The second weave-mode value of each weave mode.
INSERT INTO FuncValueType (TypeId, OptionValue, IsOption, OptionName, MinValue, MaxValue) VALUES
    -- Intarsia modes
    (1, 1, 1, 'One carrier a pass', 0, 0),
    (1, 2, 1, 'Carriers side by side', 0, 0),
    (1, 3, 1, 'Paired carriers', 0, 0),
    -- V-neck modes
    (2, 1, 1, 'One side a pass', 0, 0),
    (2, 2, 1, 'Both sides a pass', 0, 0),
    -- Structure steps
    (3, 0, 0, 'Structure step', 1, 255),
    -- Jacquard backings
    (4, 1, 1, 'Birdseye backing', 0, 0),
    (4, 2, 1, 'Striped backing', 0, 0),
    (4, 3, 1, 'Tubular jacquard', 0, 0),
    (4, 4, 1, 'Float jacquard', 0, 0),
    (4, 19, 1, 'No backing', 0, 0);

CREATE TABLE TemplateType (
    ID       INTEGER PRIMARY KEY,
    TypeName TEXT
);

-- ImageData holds ImageWidth x ImageHeight cells row by row; FuncData
-- ImageHeight x FuncWidth cells, NULL unless IsFunc is set. The further
-- canvases (intarsia, jacquard, region, yarn, stitch) hold ImageWidth x
-- ImageHeight cells each, NULL when the template has none.
CREATE TABLE Template (
    ID              INTEGER PRIMARY KEY,
    TemplateName    TEXT,
    TemplateNameChn TEXT,
    AllowPopup      INTEGER NOT NULL DEFAULT 0,
    ImageWidth      INTEGER NOT NULL DEFAULT 0,
    ImageHeight     INTEGER NOT NULL DEFAULT 0,
    UseTimes        INTEGER NOT NULL DEFAULT 0,
    TypeId          INTEGER NOT NULL DEFAULT -1,
    IsBaseUnit      INTEGER NOT NULL DEFAULT 0,
    IsStandard      INTEGER NOT NULL DEFAULT 0,
    IsFunc          INTEGER NOT NULL DEFAULT 0,
    FuncWidth       INTEGER NOT NULL DEFAULT 0,
    ImageData       BLOB,
    FuncData        BLOB,
    InaData         BLOB,
    JqdData         BLOB,
    RgnData         BLOB,
    YrnData         BLOB,
    StiData         BLOB
);
CREATE INDEX TemplateByType ON Template (TypeId);

INSERT INTO TemplateType (ID, TypeName) VALUES
    (1, 'Plain'),
    (2, 'Rib'),
    (3, 'Tuck'),
    (4, 'Cable'),
    (5, 'Jacquard'),
    (6, 'Pointelle');

-- The standard templates: repeat units drawn with the colour codes of the
-- knitting actions (1 front knit, 2 back knit, 3 knit on both beds, 4 front
-- tuck, 6 front knit with back tuck, 7 front tuck with back knit).
INSERT INTO Template (TemplateName, TemplateNameChn, ImageWidth, ImageHeight, TypeId, IsBaseUnit,
                      IsStandard, ImageData) VALUES
    ('Single Jersey',  '单面平针', 1, 1, 1, 1, 1, X'01'),
    ('Reverse Jersey', '反面平针', 1, 1, 1, 1, 1, X'02'),
    ('Rib 1x1',        '1x1罗纹',  2, 1, 2, 1, 1, X'0102'),
    ('Rib 2x1',        '2x1罗纹',  3, 1, 2, 1, 1, X'010102'),
    ('Rib 2x2',        '2x2罗纹',  4, 1, 2, 1, 1, X'01010202'),
    ('Tuck 1x1',       '1x1集圈',  2, 2, 3, 1, 1, X'04010104'),
    ('Half Cardigan',  '单元宝',   1, 2, 3, 1, 1, X'0306'),
    ('Full Cardigan',  '双元宝',   1, 2, 3, 1, 1, X'0607');
