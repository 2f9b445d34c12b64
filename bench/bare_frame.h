#pragma once

// The floor of a drawn frame's 3D pass: what the renderer's GL calls come to
// once the engine, the scene walk and the culling are taken away, for the
// benchmarks that set a frame against it.

// Before any GL header, for the floor's bare calls.
#define GL_GLEXT_PROTOTYPES 1

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <vector>

#include "platform/render/renderer.h"

namespace bench {

// The floor of the 3D pass: what the renderer's GL calls come to once the
// engine, the scene walk and the culling are taken away. Uniform locations
// are looked up once, as a hand-written loop would.
class BareFrame {
public:
    BareFrame(const platform::Renderer::GlObjects& gl, const platform::DrawList& list, int width, int height)
        : m_gl(gl), m_list(list), m_width(width), m_height(height) {
        const GLuint sky = m_gl.skyProgram;
        for (const char* name : {"uInvViewProj", "uCameraPos", "uTop", "uHorizon", "uGround", "uSunDir", "uSunColor"}) {
            m_skyLoc.push_back(glGetUniformLocation(sky, name));
        }
        for (size_t v = 0; v < m_meshLoc.size(); ++v) {
            for (const char* name : {"uViewProj", "uLightDir", "uLightColor", "uAmbient", "uGround", "uFogColor",
                                     "uFogDensity", "uPixelRay", "uTextures"}) {
                m_meshLoc[v].push_back(glGetUniformLocation(m_gl.meshPrograms[v], name));
            }
        }
        for (const char* name : {"uViewProj", "uRight", "uUp"}) m_particleLoc.push_back(glGetUniformLocation(m_gl.particleProgram, name));
        m_viewProj = list.projection * list.view;
        m_sunColor = list.lightOn ? list.lightColor : glm::vec3(0.0f);
    }

    // Draws what the renderer drew for `list`: the opaque batches, the sky,
    // the blended ones, the particles.
    void draw() const {
        const platform::DrawList& d = m_list;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, m_width, m_height);
        glDepthMask(GL_TRUE);
        glClearColor(d.background.r, d.background.g, d.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        const glm::vec3 ground = d.sky.ambient * 0.55f + d.sky.ground * 0.2f;
        for (size_t v = 0; v < m_meshLoc.size(); ++v) {
            const std::vector<GLint>& l = m_meshLoc[v];
            glUseProgram(m_gl.meshPrograms[v]);
            glUniformMatrix4fv(l[0], 1, GL_FALSE, glm::value_ptr(m_viewProj));
            glUniform3fv(l[1], 1, glm::value_ptr(d.lightDirection));
            glUniform3fv(l[2], 1, glm::value_ptr(m_sunColor));
            glUniform3fv(l[3], 1, glm::value_ptr(d.sky.ambient));
            glUniform3fv(l[4], 1, glm::value_ptr(ground));
            glUniform3fv(l[5], 1, glm::value_ptr(d.fogColor));
            glUniform1f(l[6], d.haveSky ? d.sky.fog : 0.0f);
            glUniform4fv(l[7], 1, glm::value_ptr(platform::fogPixelRay(d.projection, m_width, m_height)));
            glUniform1i(l[8], 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, m_gl.textures);
        glDisable(GL_BLEND);
        for (size_t i = 0; i < platform::DrawList::kBatches; ++i) batch(platform::DrawList::drawOrder(i), d.opaque[platform::DrawList::drawOrder(i)]);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        for (size_t i = 0; i < platform::DrawList::kBatches; ++i) batch(platform::DrawList::drawOrder(i), d.underlay[platform::DrawList::drawOrder(i)]);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The sky on the far plane where the opaque meshes left it showing.
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(m_gl.skyProgram);
        glUniformMatrix4fv(m_skyLoc[0], 1, GL_FALSE, glm::value_ptr(glm::inverse(m_viewProj)));
        glUniform3fv(m_skyLoc[1], 1, glm::value_ptr(d.cameraPosition));
        glUniform3fv(m_skyLoc[2], 1, glm::value_ptr(d.sky.top));
        glUniform3fv(m_skyLoc[3], 1, glm::value_ptr(d.sky.horizon));
        glUniform3fv(m_skyLoc[4], 1, glm::value_ptr(d.sky.ground));
        glUniform3fv(m_skyLoc[5], 1, glm::value_ptr(d.lightDirection));
        glUniform3fv(m_skyLoc[6], 1, glm::value_ptr(m_sunColor));
        glBindVertexArray(m_gl.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (size_t b = 0; b < platform::DrawList::kBatches; ++b) batch(b, d.transparent[b]);
        glDisable(GL_CULL_FACE);
        if (!d.particles.empty()) {
            glUseProgram(m_gl.particleProgram);
            glUniformMatrix4fv(m_particleLoc[0], 1, GL_FALSE, glm::value_ptr(m_viewProj));
            glUniform3fv(m_particleLoc[1], 1, glm::value_ptr(d.cameraRight));
            glUniform3fv(m_particleLoc[2], 1, glm::value_ptr(d.cameraUp));
            glBindVertexArray(m_gl.particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, m_gl.particleBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.particles.size() * sizeof(platform::DrawList::Billboard)),
                         d.particles.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(d.particles.size()));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    // The instances change every frame in the game, so they go up every frame here too.
    void batch(size_t b, const std::vector<platform::DrawList::Instance>& instances) const {
        if (instances.empty()) return;
        glUseProgram(m_gl.meshPrograms[platform::Renderer::programFor(b)]);
        const size_t shape = platform::DrawList::batchMesh(b);
        glBindVertexArray(m_gl.meshVao[shape]);
        glBindBuffer(GL_ARRAY_BUFFER, m_gl.instanceBuffer[shape]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(platform::DrawList::Instance)),
                     instances.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, m_gl.indexCount[shape], GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(instances.size()));
    }

    platform::Renderer::GlObjects m_gl;
    platform::DrawList m_list;
    int m_width, m_height;
    std::vector<GLint> m_skyLoc, m_particleLoc;
    std::array<std::vector<GLint>, 4> m_meshLoc;
    glm::mat4 m_viewProj{1.0f};
    glm::vec3 m_sunColor{0.0f};
};

}  // namespace bench
