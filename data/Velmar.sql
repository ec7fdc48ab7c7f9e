-- The machine database of the flat machine: its factories, its machine
-- models with their carrier positions and work parameters, and its template
-- library. Built into Velmar.db in the program folder.

CREATE TABLE Factory (
    ID      INTEGER PRIMARY KEY,
    Name    TEXT COLLATE NOCASE,
    NameEng TEXT COLLATE NOCASE
);

-- The machine models. Machine 0 belongs to no factory: it is never chosen,
-- it holds the defaults that every machine falls back to. System is the
-- number of knitting systems, Width the bed width in inches, Needles the
-- needles per inch; flags are 0 or 1.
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
    NoteEng     TEXT
);

-- Where each yarn carrier waits before its first row, carrier 1 first.
CREATE TABLE YarnPos (
    ID         INTEGER PRIMARY KEY,
    YarnOrgPos TEXT COLLATE NOCASE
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

-- Carriers 1 to 8 wait on the left, 9 to 16 on the right; the others are
-- not in use.
WITH RECURSIVE carrier(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM carrier WHERE n < 16)
INSERT INTO YarnPos (ID, YarnOrgPos)
    SELECT n, CASE WHEN n <= 8 THEN 'YARN_POS_LEFT' ELSE 'YARN_POS_RIGHT' END FROM carrier;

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

CREATE TABLE TemplateType (
    ID       INTEGER PRIMARY KEY,
    TypeName TEXT
);

-- ImageData holds ImageWidth x ImageHeight cells row by row; FuncData
-- ImageHeight x FuncWidth cells, NULL unless IsFunc is set.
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
    FuncData        BLOB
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
