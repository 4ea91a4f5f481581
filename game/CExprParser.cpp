/*
 * Turns arithmetic text into a tree of nodes and computes its value from that tree. Parse primes
 * the first token and then descends through Expression, Term and Primary, which gives the
 * operators their precedence. These share one current token: a stage told to get fetches one
 * first, and after a success leaves the first token it did not use to its caller. Errors are
 * counted and give null subtrees, which evaluate as 0. Nodes point into the parser's own
 * variables, so a tree must not outlive its parser.
 */
#include "game/CExprParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Deeper trees or nestings are refused, so that no text can exhaust the stack.
constexpr int kMaxHeight = 500;

double FnSin(double a, double, double) { return std::sin(a); }
double FnCos(double a, double, double) { return std::cos(a); }
double FnLog(double a, double, double) { return std::log(a); }
double FnExp(double a, double, double) { return std::exp(a); }
// Works through logarithms, so power(2, 3) is exp(3 * log 2), about 8, and a zero or negative base
// gives 0 whatever the exponent, even for power(0, 0).
double FnPower(double a, double b, double) {
    if (!(a > 0.0)) return 0.0;  // also for not-a-number
    return std::exp(b * std::log(a));
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Longest valid decimal prefix of a run of digits and points.
double ToNumber(const std::string& run) {
    std::string prefix;
    bool point = false;
    for (char c : run) {
        if (c == '.') {
            // A second point ends the number, so 1.2.3 reads as 1.2.
            if (point) break;
            point = true;
        } else if (!IsDigit(c)) {
            break;
        }
        prefix += c;
    }
    return std::strtod(prefix.c_str(), nullptr);
}

}  // namespace

CExprNode::CExprNode(int kind_) : kind(kind_) {}

CExprNode::~CExprNode() {
    for (CExprNode* c : child) delete c;
}

// Takes ownership of the node. The height is copied up at this moment, so a child must be complete
// before it is attached; a null child leaves the height as it is.
void CExprNode::SetChild(int i, CExprNode* node) {
    child[i] = node;
    if (node) height = std::max(height, node->height + 1);
}

// A missing child counts as 0. Though const, this writes to the parser's variables through
// assignment nodes, so a second call may give another result: x=x+1 yields 1, then 2.
double CExprNode::Eval() const {
    auto value_of = [](const CExprNode* n) { return n ? n->Eval() : 0.0; };
    switch (kind) {
    case kNumber: return value;
    case kRead: return target ? *target : 0.0;
    case '=': {
        double v = value_of(child[0]);
        if (target) *target = v;
        return v;
    }
    case kNegate: return -value_of(child[0]);
    // The left operand is stored first because C++ leaves the order of the two calls open and
    // either may assign: (x=3)+x must give 6.
    case '+': { double a = value_of(child[0]); return a + value_of(child[1]); }
    case '-': { double a = value_of(child[0]); return a - value_of(child[1]); }
    case '*': { double a = value_of(child[0]); return a * value_of(child[1]); }
    case '/': { double a = value_of(child[0]); return a / value_of(child[1]); }
    case kCall: {
        // Arguments are computed last to first, so an assignment in a later one is seen by the
        // earlier: power(x, x=2) gives about 4.
        double c = value_of(child[2]);
        double b = value_of(child[1]);
        double a = value_of(child[0]);
        return function ? function(a, b, c) : 0.0;
    }
    default: return 0.0;
    }
}

CExprParser::CExprParser() {
    // The tables hold addresses of this object's own members, so a copied parser would work on the
    // variables of the first. Constants have a table apart, so that an assignment, which looks in
    // the variables, does not find pi or e.
    m_variables = {{"x", &m_x}, {"y", &m_y}, {"z", &m_z}};
    m_constants = {{"pi", &m_pi}, {"e", &m_e}};
    // Names are matched lower-cased.
    m_functions[1] = {{"sin", FnSin}, {"cos", FnCos}, {"log", FnLog}, {"exp", FnExp}};
    m_functions[2] = {{"power", FnPower}};
}

CExprParser::~CExprParser() { delete m_tree; }

// Reads one expression and ignores what follows it: 1 2 gives 1 without an error. A tree can exist
// despite errors: 1+ counts one error and evaluates as 1 + 0. Variables keep their values from
// earlier trees.
int CExprParser::Parse(std::string text) {
    m_text = std::move(text);
    m_position = 0;
    m_errors = 0;
    m_depth = 0;
    delete m_tree;
    m_tree = nullptr;
    NextToken();
    m_tree = Expression(false);
    return m_errors;
}

double CExprParser::Eval() const { return m_tree ? m_tree->Eval() : 0.0; }

void CExprParser::Dump(const CExprNode* node, int indent) {
    if (!node) {
        std::printf("%*s-\n", indent, "");
        return;
    }
    std::printf("%*skind %d value %g\n", indent, "", node->kind, node->value);
    for (const CExprNode* c : node->child) Dump(c, indent + 2);
}

// Gives -1 at the end or at a zero character, without moving on. The unsigned cast keeps bytes
// above 127 from turning negative and passing for the end.
int CExprParser::GetChar() {
    if (m_position >= static_cast<int>(m_text.size()) || m_text[m_position] == '\0') return -1;
    return static_cast<unsigned char>(m_text[m_position++]);
}

void CExprParser::PutBack() {
    if (m_position > 0) --m_position;
}

void CExprParser::Error(const std::string& message) {
    std::printf("Fehler> %s\n", message.c_str());
    ++m_errors;
}

void CExprParser::NextToken() {
    for (;;) {
        int c;
        do c = GetChar();
        while (IsBlank(c));
        if (c < 0) {
            m_token = kEndText;
            return;
        }
        if (c == '#') {
            do c = GetChar();
            while (c >= 0 && c != '\n');
            m_token = c < 0 ? kEndText : kEndStatement;
            return;
        }
        if (c == '&') {  // continued line
            do c = GetChar();
            while (c >= 0 && c != '\n');
            if (c < 0) {
                m_token = kEndText;
                return;
            }
            continue;
        }
        switch (c) {
        case '\n': case ';': case ':':
            m_token = kEndStatement;
            return;
        case '(': case ')': case '*': case '+': case ',': case '-': case '/': case '=':
            m_token = c;
            return;
        case '"': {
            std::string quoted;
            while ((c = GetChar()) >= 0 && c != '"') quoted += static_cast<char>(c);
            m_tokenValue = ToNumber(quoted);
            m_token = kNumberToken;
            return;
        }
        default: break;
        }
        if (IsDigit(c) || c == '.') {
            std::string run;
            while (IsDigit(c) || c == '.') {
                run += static_cast<char>(c);
                c = GetChar();
            }
            // At the end GetChar did not advance, so stepping back there would read the last digit
            // twice.
            if (c >= 0) PutBack();
            m_tokenValue = ToNumber(run);
            m_token = kNumberToken;
            return;
        }
        if (IsLetter(c) || c == '_') {
            m_tokenName.clear();
            while (IsLetter(c) || IsDigit(c) || c == '_') {
                m_tokenName += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                c = GetChar();
            }
            if (c >= 0) PutBack();
            m_token = kName;
            return;
        }
        Error(std::string("Falsche Eingabe: ") + static_cast<char>(c));
        m_token = kEndStatement;
        return;
    }
}

// Owns both operands from the call on and deletes them with the node when the tree is too tall. A
// chain such as 1+1+1 grows by one level per operator without nesting Primary, so m_depth would
// not catch it; the 500th operator makes height 501 and is refused.
CExprNode* CExprParser::Join(int kind, CExprNode* left, CExprNode* right) {
    auto* node = new CExprNode(kind);
    node->SetChild(0, left);
    node->SetChild(1, right);
    if (node->height > kMaxHeight) {
        delete node;
        Error("Ausdruck ist falsch");
        return nullptr;
    }
    return node;
}

// Folds from the left, so 8-3-2 is (8-3)-2 = 3. The operator is kept aside because Term moves the
// current token on.
CExprNode* CExprParser::Expression(bool get) {
    CExprNode* left = Term(get);
    while (m_token == '+' || m_token == '-') {
        int op = m_token;
        CExprNode* right = Term(true);
        left = Join(op, left, right);
    }
    return left;
}

CExprNode* CExprParser::Term(bool get) {
    CExprNode* left = Primary(get);
    while (m_token == '*' || m_token == '/') {
        int op = m_token;
        CExprNode* right = Primary(true);
        left = Join(op, left, right);
    }
    return left;
}

CExprNode* CExprParser::Primary(bool get) {
    if (get) NextToken();
    // Brackets, minus signs, call arguments and assigned values come back through Primary, so
    // counting here limits the parser's own recursion; Nest undoes the count on every return.
    if (m_depth >= kMaxHeight) {
        Error("Ausdruck ist falsch");
        return nullptr;
    }
    struct Nest {
        int& d;
        explicit Nest(int& d_) : d(d_) { ++d; }
        ~Nest() { --d; }
    } nest(m_depth);

    switch (m_token) {
    case kNumberToken: {
        auto* node = new CExprNode(CExprNode::kNumber);
        node->value = m_tokenValue;
        NextToken();
        return node;
    }
    case '(': {
        CExprNode* inner = Expression(true);
        if (m_token != ')') {
            Error("mast be )");
            delete inner;
            return nullptr;
        }
        NextToken();
        return inner;
    }
    case '-': {
        auto* node = new CExprNode(CExprNode::kNegate);
        node->SetChild(0, Primary(true));
        return node;
    }
    case kName: {
        std::string name = m_tokenName;
        NextToken();
        if (m_token == '(') return Call(name);
        if (m_token == '=') {
            // The value is a whole expression, so x=1+2 stores 3, y=x=4 sets both and 1+x=2 means
            // 1+(x=2). Nothing is stored until Eval.
            auto v = m_variables.find(name);
            if (v != m_variables.end()) {
                auto* node = new CExprNode('=');
                node->target = v->second;
                node->SetChild(0, Expression(true));
                return node;
            }
            // Reading goes on after this: pi=3 counts one error and yields pi, while an unknown
            // name is counted a second time by Read.
            Error("Warning! var \"" + name + "\" Ausdruck muss vorher definiert werden");
        }
        return Read(name);
    }
    default:
        Error("Ausdruck ist falsch");
        return nullptr;
    }
}

CExprNode* CExprParser::Read(const std::string& name) {
    double* target = nullptr;
    if (auto v = m_variables.find(name); v != m_variables.end()) target = v->second;
    else if (auto k = m_constants.find(name); k != m_constants.end()) target = k->second;
    if (!target) {
        Error("Warning! var \"" + name + "\" Ausdruck muss vorher definiert werden");
        return nullptr;
    }
    auto* node = new CExprNode(CExprNode::kRead);
    node->target = target;
    return node;
}

// The current token is the "(" after the function's name.
CExprNode* CExprParser::Call(const std::string& name) {
    auto* node = new CExprNode(CExprNode::kCall);
    int count = 0;
    NextToken();
    if (m_token != ')') {
        for (;;) {
            node->SetChild(count, Expression(false));
            ++count;
            if (m_token == ')') break;
            // Stops before a fourth argument would be written past the end of child.
            if (count == 3) {
                Error("Die Funktion muss weniger als 4 Elemente haben!");
                delete node;
                return nullptr;
            }
            if (m_token != ',') {
                Error("Nach \",\" Muss dem Ausdruck einer Funktion entsprechen " + name);
                delete node;
                return nullptr;
            }
            NextToken();
        }
    }
    auto f = m_functions[count].find(name);
    NextToken();
    if (f == m_functions[count].end()) {
        if (count == 3) Error("Unbekannte Funktion3 " + name);
        else Error("Unbekannte Funktion" + std::to_string(count));
        delete node;
        return nullptr;
    }
    node->function = f->second;
    if (node->height > kMaxHeight) {
        Error("Ausdruck ist falsch");
        delete node;
        return nullptr;
    }
    return node;
}
