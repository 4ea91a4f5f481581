// A small evaluator of arithmetic text: numbers, + - * /, parentheses, unary
// minus, the variables x, y, z with assignment, the constants pi and e, and the
// functions sin, cos, log, exp and Power. Parse builds a tree, Eval computes it
// in double precision. Errors are written to standard output and counted.
#pragma once

#include <map>
#include <string>

typedef double (*TExprFunction)(double, double, double);

// One node of a parse tree; owns its children.
class CExprNode {
public:
    enum { kRead = 1, kNumber = 2, kCall = 3, kNegate = 6 };  // besides '*', '+', '-', '/', '='

    explicit CExprNode(int kind);
    ~CExprNode();
    CExprNode(const CExprNode&) = delete;
    CExprNode& operator=(const CExprNode&) = delete;

    double Eval() const;

    int kind;
    double value = 0.0;
    double* target = nullptr;
    TExprFunction function = nullptr;
    CExprNode* child[3] = {nullptr, nullptr, nullptr};
    int height = 1;  // nodes on the longest path down; bounds the recursion of Eval

    void SetChild(int i, CExprNode* node);
};

class CExprParser {
public:
    enum { kName = 1, kNumberToken = 2, kEndStatement = 4, kEndText = 5 };

    CExprParser();
    ~CExprParser();
    CExprParser(const CExprParser&) = delete;
    CExprParser& operator=(const CExprParser&) = delete;

    // Parses one expression from the start of text; returns the error count.
    int Parse(std::string text);
    // The value of the last parsed tree; 0.0 when there is none.
    double Eval() const;
    // Writes a tree to standard output, node by node (debugging).
    static void Dump(const CExprNode* node, int indent = 0);

    const CExprNode* Tree() const { return m_tree; }
    int ErrorCount() const { return m_errors; }
    double VarX() const { return m_x; }
    double VarY() const { return m_y; }
    double VarZ() const { return m_z; }

private:
    int GetChar();
    void PutBack();
    void NextToken();
    void Error(const std::string& message);

    CExprNode* Expression(bool get);
    CExprNode* Term(bool get);
    CExprNode* Primary(bool get);
    CExprNode* Call(const std::string& name);
    CExprNode* Read(const std::string& name);
    CExprNode* Join(int kind, CExprNode* left, CExprNode* right);

    double m_x = 0.0, m_y = 0.0, m_z = 0.0;
    double m_pi = 3.141592653589793;
    double m_e = 2.718281828459045;
    std::string m_text;
    int m_errors = 0;
    CExprNode* m_tree = nullptr;
    std::map<std::string, double*> m_variables;
    std::map<std::string, double*> m_constants;
    std::map<std::string, TExprFunction> m_functions[4];
    int m_token = kEndText;
    double m_tokenValue = 0.0;
    std::string m_tokenName;
    int m_position = 0;
    int m_depth = 0;  // nesting of Primary calls under way
};
