-- The machine database of the flat machine: its factory, its machine models
-- and its template library. Built into Velmar.db in the program folder.

CREATE TABLE Factory (
    ID      INTEGER PRIMARY KEY,
    Name    TEXT COLLATE NOCASE,
    NameEng TEXT COLLATE NOCASE
);

CREATE TABLE machine (
    ID        INTEGER PRIMARY KEY,
    FactoryId INTEGER NOT NULL REFERENCES Factory (ID),
    Name      TEXT
);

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
