/*
 * Keeps the saved matrices on GL's own stacks, so both ends of a scope need the same context.
 */
#include "window/matrix_scope.h"

#include <GL/gl.h>

CMatrixScope::CMatrixScope()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
}

CMatrixScope::~CMatrixScope()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
