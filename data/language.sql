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
    (0, 'Template Files', 'Template Files', '模板文件'),
    (0, 'version not match.', 'version not match.', '版本不匹配。'),
    (0, 'can not create file', 'can not create file', '无法创建文件'),
    (0, 'can not open file', 'can not open file', '无法打开文件'),
    (0, 'Plain', 'Plain', '平针'),
    (0, 'Rib', 'Rib', '罗纹'),
    (0, 'Tuck', 'Tuck', '集圈'),
    (0, 'Cable', 'Cable', '绞花'),
    (0, 'Jacquard', 'Jacquard', '提花'),
    (0, 'Pointelle', 'Pointelle', '挑孔'),
    (0, 'The machine database is not open.', 'The machine database is not open.', '机器数据库未打开。'),
    (0, 'Hint', 'Hint', '提示'),
    (0, 'Knit Bitmap Files', 'Knit Bitmap Files', '编织位图文件'),
    (0, 'file error', 'file error', '文件错误'),
    (0, 'Success Copy', 'Success Copy', '复制成功'),
    (0, 'The canvas could not be saved as %1 (%2).', 'The canvas could not be saved as %1 (%2).', '无法将画布保存为 %1（%2）。'),
    (0, 'please select destination path', 'please select destination path', '请选择目标路径'),
    (0, 'please save first', 'please save first', '请先保存'),
    (0, 'OK', 'OK', '确定'),
    (0, 'Cancel', 'Cancel', '取消'),
    (0, 'Shaping', 'Shaping', '造型'),
    (0, 'Width:', 'Width:', '宽度：'),
    (0, 'Height:', 'Height:', '高度：'),
    (0, 'The insertion would push pattern rows past the edge of the canvas. Enlarge the canvas first.', 'The insertion would push pattern rows past the edge of the canvas. Enlarge the canvas first.', '插入会把花型行推出画布边缘。请先扩大画布。'),
    (0, 'The insertion would push pattern columns past the edge of the canvas. Enlarge the canvas first.', 'The insertion would push pattern columns past the edge of the canvas. Enlarge the canvas first.', '插入会把花型列推出画布边缘。请先扩大画布。'),
    (0, 'The pattern cannot be made at this size. Choose a smaller width or height.', 'The pattern cannot be made at this size. Choose a smaller width or height.', '无法按此尺寸建立花型。请选择较小的宽度或高度。'),
    (0, 'Apply', 'Apply', '应用'),
    (0, 'Yes', 'Yes', '是'),
    (0, 'No', 'No', '否'),
    (0, 'Retry', 'Retry', '重试'),
    (0, 'Accelerator Files', 'Accelerator Files', '快捷键文件'),
    (0, 'The shortcut file %1 is not valid.', 'The shortcut file %1 is not valid.', '快捷键文件 %1 无效。'),
    (0, 'System 2', 'System 2', '系统2'),
    (0, 'System 1+1', 'System 1+1', '系统1+1'),
    (0, 'System 3', 'System 3', '系统3'),
    (0, 'System 4', 'System 4', '系统4'),
    (0, 'System 2+2', 'System 2+2', '系统2+2'),
    (0, 'System 1', 'System 1', '系统1'),
    (0, 'The brand marker %1 could not be removed (%2).', 'The brand marker %1 could not be removed (%2).', '无法删除品牌标记文件 %1（%2）。'),
    (0, 'The settings file could not be read (%1). The default settings are used; the damaged file is kept as %2.', 'The settings file could not be read (%1). The default settings are used; the damaged file is kept as %2.', '无法读取设置文件（%1）。将使用默认设置；损坏的文件已保存为 %2。');
