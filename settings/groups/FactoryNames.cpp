/*
 * Looks up a machine maker's name in a fixed table and turns the Chinese form into the Latin one,
 * in place.
 */
#include "settings/groups/FactoryNames.h"

#include <QStringView>

namespace prefsmith {

namespace {

// The names are views of string literals, which live as long as the program, so the table can be
// built at compile time.
struct Factory {
    int id;
    QStringView chineseName;
    QStringView latinName;
};

// Ids run 1 to 39 in row order; 10 is the suite's own factory.
constexpr Factory kFactories[] = {
    {1, u"恒锦", u"hengjin"},      {2, u"瑞纺", u"ruifang"},   {3, u"祥针", u"xiangzhen"},
    {4, u"鸿梭", u"hongsuo"},      {5, u"嘉织", u"jiazhi"},    {6, u"永纬", u"yongwei"},
    {7, u"华绒", u"huarong"},      {8, u"盛锦", u"shengjin"},  {9, u"丰纱", u"fengsha"},
    {10, u"莫尔瓦特", u"morvalt"}, {11, u"金线", u"jinxian"},  {12, u"宏针", u"hongzhen"},
    {13, u"泰织", u"taizhi"},      {14, u"德纺", u"defang"},   {15, u"兴纬", u"xingwei"},
    {16, u"银梭", u"yinsuo"},      {17, u"锦程", u"jincheng"}, {18, u"天织", u"tianzhi"},
    {19, u"博纺", u"bofang"},      {20, u"富针", u"fuzhen"},   {21, u"远纱", u"yuansha"},
    {22, u"星织", u"xingzhi"},     {23, u"海锦", u"haijin"},   {24, u"东纬", u"dongwei"},
    {25, u"明梭", u"mingsuo"},     {26, u"安纺", u"anfang"},   {27, u"立针", u"lizhen"},
    {28, u"康织", u"kangzhi"},     {29, u"顺纱", u"shunsha"},  {30, u"凯锦", u"kaijin"},
    {31, u"信纬", u"xinwei"},      {32, u"茂梭", u"maosuo"},   {33, u"隆纺", u"longfang"},
    {34, u"晨织", u"chenzhi"},     {35, u"卓纱", u"zhuosha"},  {36, u"恒美", u"hengmei"},
    {37, u"新梭", u"xinsuo"},      {38, u"宇纺", u"yufang"},   {39, u"润针", u"runzhen"},
};

}  // namespace

// Scans the rows in order and stops at the first match. Only whole names match, so added spaces
// make the lookup fail.
bool GetFactoryEngName(QString& name) {
    for (const Factory& factory : kFactories) {
        // Testing the Latin name first leaves the caller's spelling alone: HENGJIN stays HENGJIN,
        // while 恒锦 becomes hengjin.
        if (factory.latinName.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (factory.chineseName.compare(name, Qt::CaseInsensitive) == 0) {
            // Copies the view into the caller's string.
            name = factory.latinName.toString();
            return true;
        }
    }
    return false;
}

}  // namespace prefsmith
