#ifndef WINDOW_MATRIX_SCOPE_H
#define WINDOW_MATRIX_SCOPE_H

// Draws with fresh matrices and gives the previous ones back: the
// constructor pushes the modelview and then the projection matrix and loads
// the identity into each, leaving the projection matrix selected; the
// destructor pops the projection and then the modelview matrix, leaving the
// modelview matrix selected.
class CMatrixScope {
public:
    CMatrixScope();
    ~CMatrixScope();
    CMatrixScope(const CMatrixScope&) = delete;
    CMatrixScope& operator=(const CMatrixScope&) = delete;
};

#endif
