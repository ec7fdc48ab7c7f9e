-- The language database: the dictionary of every user-visible text and the
-- user's shortcut keys. Built into language.db in the program folder.

CREATE TABLE LanguageMap (
    ID      INTEGER PRIMARY KEY,
    Type    INTEGER NOT NULL DEFAULT 0,
    Base    TEXT NOT NULL COLLATE NOCASE,
    English TEXT,
    Chinese TEXT
);
CREATE INDEX LanguageMapBase ON LanguageMap (Base);
CREATE INDEX LanguageMapType ON LanguageMap (Type);

CREATE TABLE ShortCuts (
    ID         INTEGER PRIMARY KEY,
    KeyValue   INTEGER NOT NULL,
    KeyMask    INTEGER NOT NULL,
    KeyCommand INTEGER NOT NULL,
    KeyType    INTEGER NOT NULL DEFAULT 0
);

INSERT INTO LanguageMap (Type, Base, English, Chinese) VALUES
    (0, 'Hint', 'Hint', '提示');
