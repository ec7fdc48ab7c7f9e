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
